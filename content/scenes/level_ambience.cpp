#include "content/scenes/level_ambience.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "content/scenes/level_palettes.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_animation.h"
#include "game/effects/blend_shape_mesh.h"
#include "game/effects/blink_controller.h"
#include "game/effects/fairy_meteor_add_force_demo.h"
#include "game/effects/hair_controller.h"
#include "game/effects/move_particle.h"
#include "game/effects/restart_kinemo.h"
#include "game/effects/complete_light_rotate.h"
#include "game/effects/rotate.h"
#include "game/effects/rotate_particle.h"
#include "game/player/follow_player.h"

namespace kelvora::content {

namespace {

// Glowing colours of the decorations in a level's look, one set per look. They stay out of the
// material library, so colour themes and dumps see only the track's materials. They bend with
// the world like everything else the runner passes.
std::shared_ptr<Material> glow(const std::string& name, Color color, float strength = 0.8f) {
  auto m = std::make_shared<Material>("Ambience/" + name, color);
  m->lit = false;
  m->setFloat("_Glow", strength);
  m->setFloat("_EdgeGlow", 0.0f);
  return m;
}

// The mascot is lit (it floats close by); the rest glows.
std::shared_ptr<Material> body(const std::string& name, Color color) {
  auto m = std::make_shared<Material>("Ambience/" + name, color);
  m->setFloat("_Glow", 0.25f);
  m->setFloat("_EdgeGlow", 0.0f);
  m->setFloat("_Rim", 0.6f);
  return m;
}

struct Palette {
  std::shared_ptr<Material> gold, sparkle, glow, edge, skin, coat, hat, ink, rays;
  bool snowy = false;
};

const Palette& palette(const LevelLook& look) {
  static std::map<const LevelLook*, Palette> cache;
  auto [it, fresh] = cache.try_emplace(&look);
  Palette& p = it->second;
  if (!fresh) return p;
  const std::string n = std::string(look.scene) + "/";
  p.gold = glow(n + "Gold", {1.0f, 0.8f, 0.25f, 1});
  p.sparkle = glow(n + "Sparkle", look.sparkle);
  p.glow = glow(n + "Glow", look.glow);
  p.edge = glow(n + "Edge", look.edge);
  p.skin = body(n + "Skin", {0.92f, 0.92f, 1.0f, 1});
  p.coat = body(n + "Coat", look.glow);
  p.hat = body(n + "Hat", look.snow ? Color{0.85f, 0.1f, 0.15f, 1} : look.edge);
  p.ink = glow(n + "Ink", {0.05f, 0.04f, 0.1f, 1}, 0.0f);
  p.rays = glow(n + "Rays", look.horizonColor, 0.6f);
  p.rays->setFloat("_Fog", 0.0f);
  p.snowy = look.snow;
  return p;
}

const Palette& palette(Engine& e) { return palette(levelLook(e.scenes().buildingName())); }

// Decorations are small on screen: a sphere of fewer faces, and fewer still for the tiny ones
// (eyes, bobbles, fireflies: a few pixels across).
std::shared_ptr<const Mesh> lowSphere() {
  static const std::shared_ptr<const Mesh> m = Mesh::makeSphere(8, 12);
  return m;
}
std::shared_ptr<const Mesh> tinySphere() {
  static const std::shared_ptr<const Mesh> m = Mesh::makeSphere(4, 6);
  return m;
}
std::shared_ptr<const Mesh> smallCone() {
  static const std::shared_ptr<const Mesh> m = Mesh::makeFrustum(0, 10);
  return m;
}
std::shared_ptr<const Mesh> smallDisc() {
  static const std::shared_ptr<const Mesh> m = Mesh::makeCylinder(10);
  return m;
}
std::shared_ptr<const Mesh> smallBar() {
  static const std::shared_ptr<const Mesh> m = Mesh::makeRoundedBox({}, 0.14f, 1);
  return m;
}

Object& shape(Engine& e, Object* parent, const char* name, std::shared_ptr<const Mesh> mesh,
              const std::shared_ptr<Material>& material, glm::vec3 at, glm::vec3 size) {
  Object& o = e.createObject(name, parent);
  o.setLocalPosition(at);
  o.setLocalScale(size);
  o.add<MeshRenderer>(std::move(mesh), material);
  return o;
}

ParticleEmitter& sparkles(Object& o, Color color, float rate, int cap) {
  auto& p = o.add<ParticleEmitter>();
  p.startColor = color;
  p.rate = rate;
  p.setMaxParticles(cap);
  p.startSize = {0.08f, 0.18f};
  p.startSpeed = {0.2f, 0.6f};
  p.startLifetime = {0.6f, 1.0f};
  return p;
}

Object* findByName(Object& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (Object* c : root.children())
    if (Object* found = findByName(*c, name)) return found;
  return nullptr;
}

void addBlink(Object& eyes, bool randomValues) {
  eyes.add<BlendShapeMesh>();
  eyes.add<BlinkController>().randomValues = randomValues;
}

// Every character model under the runner blinks; both eyes of one model keep the same beat.
void blinkingCharacters(Object& runner) {
  for (Object* model : runner.children())
    for (const char* eye : {"LeftEye", "RightEye"})
      if (Object* o = findByName(*model, eye)) addBlink(*o, false);
}

// A floating companion beside the track, ahead of the runner: its eyes blink (at their own
// random pace), it pulses on a loop, and its hair and face are put on by its HairController.
void mascot(Engine& e, Object& group) {
  const Palette& c = palette(e);
  Object& m = e.createObject("Mascot", &group);
  m.setLocalPosition({4.1f, 3.0f, 18.0f});  // clear of the "Tap to start" hint
  shape(e, &m, "Body", lowSphere(), c.coat, {0, 0, 0}, {0.8f, 0.7f, 0.8f});
  Object& head = e.createObject("Head", &m);
  head.setLocalPosition({0, 0.65f, 0});
  shape(e, &head, "Skull", lowSphere(), c.skin, {0, 0, 0}, glm::vec3(0.62f));
  Object& eyes = e.createObject("Eyes", &head);
  eyes.setLocalPosition({0, 0.06f, -0.28f});  // facing the runner, who comes from -z
  for (float side : {-1.0f, 1.0f})
    shape(e, &eyes, side < 0 ? "LeftEye" : "RightEye", tinySphere(), c.ink, {side * 0.12f, 0, 0}, {0.09f, 0.13f, 0.05f});
  addBlink(eyes, true);

  auto& looks = m.add<HairController>();
  looks.head = &head;
  // Its hair is the look's: a bobble hat where it snows, three tufts elsewhere.
  looks.hair = [&c](Engine& en) -> Object& {
    Object& hair = en.createObject("Hair");
    if (c.snowy) {
      shape(en, &hair, "Hat", smallCone(), c.hat, {0, 0.36f, 0.03f}, {0.5f, 0.2f, 0.5f});
      shape(en, &hair, "Brim", smallDisc(), c.skin, {0, 0.2f, 0}, {0.58f, 0.04f, 0.58f});
      shape(en, &hair, "Bobble", tinySphere(), c.skin, {0, 0.58f, 0.03f}, glm::vec3(0.14f));
    } else {
      for (int i = 0; i < 3; ++i)
        shape(en, &hair, "Tuft", tinySphere(), c.hat, {(i - 1) * 0.14f, 0.3f + (i == 1 ? 0.05f : 0.0f), 0},
              {0.16f, 0.22f, 0.16f});
    }
    return hair;
  };
  looks.face = [&c](Engine& en) -> Object& {
    Object& face = en.createObject("Face");
    shape(en, &face, "Smile", smallBar(), c.ink, {0, -0.1f, -0.3f}, {0.16f, 0.035f, 0.035f});
    return face;
  };
  looks.ChangeHair();
  looks.ChangeFace();

  auto& bob = m.add<TweenAnimation>();
  bob.preset = TweenAnimation::Preset::Pulse;
  bob.playOnEnable = false;
  m.add<RestartKinemo>();
}

// High over the far end of the track: a wheel of light rays in the horizon's colour turning
// about the view axis, and a fountain of sparkles whose cone sweeps round.
void horizon(Engine& e, Object& group) {
  const Palette& c = palette(e);
  const LevelLook& look = levelLook(e.scenes().buildingName());
  Object& wheel = e.createObject("LightWheel", &group);
  wheel.setLocalPosition({0, 26.0f, 150.0f});
  shape(e, &wheel, "Hub", tinySphere(), c.rays, {0, 0, 0}, glm::vec3(2.4f));
  for (int i = 0; i < 8; ++i) {
    Object& arm = e.createObject("Arm" + std::to_string(i), &wheel);
    arm.setLocalEulerDegrees({0, 0, i * 45.0f});
    shape(e, &arm, "Ray", Mesh::cube(), i % 2 ? c.rays : c.sparkle, {0, 9.0f, 0}, {0.3f, 12.0f, 0.3f});
  }
  wheel.add<CompleteLightRotate>();

  Object& fountain = e.createObject("SparkleFountain", &group);
  fountain.setLocalPosition({0, 4.0f, 92.0f});
  auto& p = sparkles(fountain, look.sparkle, 40, 90);
  p.shape = ParticleEmitter::Shape::Cone;
  p.coneAngle = 12;
  p.startSpeed = {5, 8};
  p.startSize = {0.3f, 0.5f};
  fountain.add<RotateParticle>();
}

// Fireflies drift through four points in front of the second camera, travelling with it.
void fireflies(Engine& e, Object& secondCamera) {
  Object& swarm = e.createObject("Fireflies", &secondCamera);
  swarm.setLocalPosition({0, 1.6f, 9.0f});
  const glm::vec2 corners[] = {{-3.0f, 1.2f}, {3.0f, 1.4f}, {2.8f, -1.6f}, {-2.6f, -1.4f}};
  auto& fly = [&]() -> MoveParticle& {
    Object& o = shape(e, &swarm, "Firefly", tinySphere(), palette(e).sparkle, {corners[3], 0}, glm::vec3(0.12f));
    sparkles(o, levelLook(e.scenes().buildingName()).sparkle, 25, 40);
    return o.add<MoveParticle>();
  }();
  fly.speed = 2.5f;
  fly.stopDistance = 0.1f;
  for (int i = 0; i < 4; ++i) {
    Object& corner = e.createObject("Target" + std::to_string(i), &swarm);
    corner.setLocalPosition({corners[i], 0});
    fly.tar.emplace_back(&corner);
  }
}

// A shooting star: a body without colliders, pushed once across the sky ahead of the start.
void meteor(Engine& e) {
  Object& m = shape(e, nullptr, "Meteor", tinySphere(), palette(e).sparkle, {22, 8, 60}, glm::vec3(0.5f));
  RigidBody::Def def;
  def.useGravity = false;
  def.angularDrag = 0;
  m.add<RigidBody>(def);
  sparkles(m, levelLook(e.scenes().buildingName()).sparkle, 60, 60).startLifetime = {0.3f, 0.6f};
  auto& push = m.add<FairyMeteorAddForceDemo>();
  push.strength = 700;              // newtons for one step on 1 kg: 14 units per second
  push.direction = {-1, -0.05f, 0};
  e.destroy(m, 8);
}

// The closing show's pivot: moved to the runner and its `rotate` switched on by the level
// controller, it carries a ring of orbs round the dancing character.
void pivot(Engine& e) {
  Object* point = e.find("Point");
  if (!point) return;
  auto& spin = point->add<rotate>();
  spin.speed = 0.9f;  // 90 degrees per second
  spin.setEnabled(false);
  const Palette& c = palette(e);
  for (int i = 0; i < 6; ++i) {
    const float a = glm::radians(i * 60.0f);
    shape(e, point, "Orb", lowSphere(), i % 2 ? c.gold : c.glow, {2.2f * std::cos(a), 1.2f, 2.2f * std::sin(a)},
          glm::vec3(0.25f));
  }
}

}  // namespace

void addLevelAmbience(Engine& engine, Object& runner, Object& secondCamera) {
  blinkingCharacters(runner);

  // Decorations that travel with the runner along the track; a follower keeps 4 units behind
  // its starting offset, hence the +4 on every z below.
  Object& group = engine.createObject("Ambience");
  group.add<FollowPlayer>().target = &runner;
  group.setPosition(runner.position());
  mascot(engine, group);
  horizon(engine, group);

  fireflies(engine, secondCamera);
  meteor(engine);
  pivot(engine);
}

}  // namespace kelvora::content
