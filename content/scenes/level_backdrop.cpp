#include "content/scenes/level_backdrop.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "content/characters/fall_effects.h"
#include "content/scenes/level_palettes.h"
#include "content/scenes/level_props.h"
#include "content/tiles/slab_mesh.h"
#include "content/tiles/tile_template.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/follow_player.h"

namespace kelvora::content {

namespace {

// Behind and above the runner: a follower trails 4 units more than it starts, so the lens
// sits 9 behind, 4.3 up, looking 15 degrees down. The runner stands in the lower third, the
// track runs to the bottom edge and the horizon sits about a quarter down the screen.
constexpr glm::vec3 kCameraStart{0, 4.3f, -5.0f};
constexpr float kCameraPitch = 15;
constexpr float kFieldOfView = 60;

const LevelLook& lookOf(Engine& e) { return levelLook(e.scenes().buildingName()); }

void skyOf(Camera& camera, const LevelLook& look) {
  camera.clearColor = look.horizon;
  camera.skyTop = look.skyTop;
  camera.skyBelow = look.skyBelow;
  camera.gradientSky = true;
  camera.fogDistance = look.fog;
}

Object& shape(Engine& e, Object* parent, const char* name, std::shared_ptr<const Mesh> mesh,
              std::shared_ptr<Material> material, glm::vec3 at, glm::vec3 size) {
  Object& o = e.createObject(name, parent);
  o.setLocalPosition(at);
  o.setLocalScale(size);
  o.add<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// Travels level with the runner; `ahead` is how far ahead of it, in world units.
Object& travelling(Engine& e, Object& runner, const char* name, float ahead) {
  Object& o = e.createObject(name);
  o.setLocalPosition({0, 0, runner.position().z + ahead + 4});  // a follower trails by 4 more
  o.add<FollowPlayer>().target = &runner;
  return o;
}

// A unit plane facing +y, as Mesh::makePlane, cut in 32 along z (enough to bend with the world)
// and across x finely only near the middle, where the view shows it: at the sides it is seen
// only far off, where the view is wide.
std::shared_ptr<const Mesh> groundPlane() {
  auto m = std::make_shared<Mesh>();
  const float xs[] = {-0.5f, -0.25f, -0.125f, -0.0625f, -0.03125f, -0.015625f, 0.0f,
                      0.015625f, 0.03125f, 0.0625f, 0.125f, 0.25f, 0.5f};
  constexpr int kAlong = 32;
  for (int j = 0; j <= kAlong; ++j)
    for (float x : xs) {
      const float z = 0.5f - static_cast<float>(j) / kAlong;
      m->positions.push_back({x, 0, z});
      m->normals.push_back({0, 1, 0});
      m->uvs.push_back({x + 0.5f, 0.5f - z});
    }
  const uint32_t cols = std::size(xs);
  for (uint32_t j = 0; j < kAlong; ++j)
    for (uint32_t i = 0; i + 1 < cols; ++i) {
      // (a, b, c) runs +x then -z: counter-clockwise seen from above.
      const uint32_t a = j * cols + i, b = a + 1, c = b + cols, d = a + cols;
      for (uint32_t k : {a, b, c, a, c, d}) m->indices.push_back(k);
    }
  return m;
}

void ground(Engine& e, Object& runner, const LevelLook& look) {
  if (look.ground == Ground::None) return;
  Object& g = travelling(e, runner, "Ground", 110);
  // Cut finely enough along z to bend with the world; wide enough to stay under a bent view.
  static const std::shared_ptr<const Mesh> plane = groundPlane();
  shape(e, &g, "Surface", plane, propPaint(look).ground, {0, -0.62f, 0}, {720, 1, 420});
}

void horizon(Engine& e, Object& runner, const LevelLook& look) {
  Object& h = travelling(e, runner, "Horizon", 165);
  static std::map<const LevelLook*, PropKit> kits;
  auto [it, fresh] = kits.try_emplace(&look);
  if (fresh) buildHorizon(it->second, look, propPaint(look));
  for (const auto& [material, mesh] : it->second.parts()) e.createObject("Feature", &h).add<MeshRenderer>(mesh, material);
}

// The track's start runs back under the camera: a pad of track with its rails, and an arch
// over the start line. Decoration only: no colliders, no tags the run reads.
void startPad(Engine& e, const LevelLook& look) {
  MaterialLibrary* lib = e.service<MaterialLibrary>();
  if (!lib) return;
  Object& pad = e.createObject("StartPad");
  constexpr float kLength = 16;
  // Rounded as the track's floor and rails are (tile_meshes.h), open underneath.
  static const std::shared_ptr<const Mesh> slab = makeSlab({{2 * kTrackHalfWidth, 0.5f, kLength}, 0.08f, 1, 3.0f, false});
  static const std::shared_ptr<const Mesh> rail = makeSlab({{0.1f, 0.1f, kLength}, 0.04f, 1, 3.0f, false});
  shape(e, &pad, "Slab", slab, lib->get("Track"), {0, -0.25f, -kLength / 2}, glm::vec3(1));
  for (float s : {-1.0f, 1.0f})
    shape(e, &pad, "Rail", rail, lib->get("Edge"), {s * (kTrackHalfWidth + 0.05f), 0.05f, -kLength / 2}, glm::vec3(1));
  PropKit arch;
  const PropPaint& p = propPaint(look);
  arch.place({0, 0, 6.0f});
  constexpr float kHeight = 8.0f;
  for (float s : {-1.0f, 1.0f}) {
    arch.box(p.trim, {s * (kTrackHalfWidth + 0.7f), kHeight / 2, 0}, {0.45f, kHeight, 0.45f}, 0.1f);
    arch.box(p.glow, {s * (kTrackHalfWidth + 0.46f), kHeight / 2, 0}, {0.05f, kHeight - 0.6f, 0.14f});
  }
  arch.box(p.trim, {0, kHeight, 0}, {2 * kTrackHalfWidth + 2.0f, 0.6f, 0.45f}, 0.12f);
  arch.box(p.glow, {0, kHeight - 0.38f, -0.24f}, {2 * kTrackHalfWidth + 0.8f, 0.14f, 0.04f});
  for (const auto& [material, mesh] : arch.parts()) e.createObject("StartArch", &pad).add<MeshRenderer>(mesh, material);
}

// Flakes fall round the runner as it goes: emitted in world space from a wide ball ahead of
// and above it, drifting down slowly.
void snow(Engine& e, Object& runner, const LevelLook& look) {
  if (!look.snow) return;
  Object& s = travelling(e, runner, "Snow", 14);
  s.setLocalPosition(s.localPosition() + glm::vec3(0, 6, 0));
  auto& flakes = s.add<ParticleEmitter>();
  flakes.shape = ParticleEmitter::Shape::Sphere;
  flakes.shapeRadius = 13;
  flakes.setMaxParticles(520);
  flakes.rate = 90;
  flakes.startLifetime = {4.5f, 5.5f};
  flakes.startSpeed = {0.2f, 0.7f};
  flakes.startSize = {0.09f, 0.17f};
  flakes.gravityModifier = 0.05f;
  flakes.startColor = {0.85f, 0.9f, 1.0f, 0.9f};
  flakes.simulate(4.0f);  // already falling when the level opens
}

// Stars hang still all round the track, so the runner passes among them.
void stars(Engine& e, Object& runner, const LevelLook& look) {
  if (!look.stars) return;
  auto& field = travelling(e, runner, "Stars", 45).add<ParticleEmitter>();
  field.shape = ParticleEmitter::Shape::Sphere;
  field.shapeRadius = 60;
  field.setMaxParticles(700);
  field.rate = 70;
  field.startLifetime = {8.0f, 10.0f};
  field.startSpeed = {0.0f, 0.05f};
  field.startSize = {0.25f, 0.55f};
  field.startColor = {0.8f, 0.85f, 1.0f, 0.9f};
  field.simulate(9.0f);
}

}  // namespace

Object& frameLevelCamera(Engine& engine, Object& mainCamera) {
  mainCamera.setLocalPosition(kCameraStart);
  mainCamera.setLocalEulerDegrees({kCameraPitch, 0, 0});
  Object& lens = engine.createObject("Lens", &mainCamera);
  Camera& camera = lens.add<Camera>();
  camera.fieldOfView = kFieldOfView;
  skyOf(camera, lookOf(engine));
  return lens;
}

void addLevelBackdrop(Engine& engine, Object& runner, Object& mainCamera, Object& secondLens) {
  const LevelLook& look = lookOf(engine);
  if (auto* c = secondLens.get<Camera>()) skyOf(*c, look);
  if (Object* sun = engine.find("Light"))
    if (auto* light = sun->get<Light>()) {
      light->color = look.light;
      light->ambient = look.ambient;
      light->rim = look.rim;
    }
  ground(engine, runner, look);
  horizon(engine, runner, look);
  startPad(engine, look);
  snow(engine, runner, look);
  stars(engine, runner, look);
  if (Object* lens = mainCamera.find("Lens"))
    for (Object* model : runner.children()) addFallEffects(engine, *model, *lens);
}

}  // namespace kelvora::content
