#include "content/characters/character_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "content/characters/runner_controller.h"
#include "engine/anim/animator.h"
#include "engine/anim/humanoid.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace kelvora::content {
namespace {

enum Accessory : unsigned {
  ShortHair = 1u << 0,
  LongHair = 1u << 1,
  Ponytail = 1u << 2,
  Cap = 1u << 3,
  Visor = 1u << 4,
  Headphones = 1u << 5,
  Cape = 1u << 6,
  Crown = 1u << 7,
};

struct Look {
  const char* name;
  Color skin, hair, top, bottom, shoes, accent;
  HumanoidProportions body;
  float torsoDepth;
  unsigned accessories;
};

HumanoidProportions body(float scale, float limbs, float shoulders, float thickness, float head) {
  HumanoidProportions p;
  p.upperLeg *= scale * limbs;
  p.lowerLeg *= scale * limbs;
  p.torso *= scale;
  p.waist *= scale;
  p.upperArm *= scale * limbs;
  p.lowerArm *= scale * limbs;
  p.shoulderHalfWidth *= scale * shoulders;
  p.hipHalfWidth *= scale * shoulders;
  p.limbThickness *= thickness;
  p.headSize *= head;
  return p;
}

const std::array<Look, 6>& looks() {
  static const std::array<Look, 6> table = {{
      {"Nova", {0.96f, 0.80f, 0.66f, 1}, {0.16f, 0.10f, 0.07f, 1}, {0.05f, 0.72f, 0.74f, 1},
       {0.12f, 0.13f, 0.20f, 1}, {0.95f, 0.95f, 0.95f, 1}, {1.00f, 0.55f, 0.10f, 1},
       body(1.0f, 1.0f, 1.0f, 1.0f, 1.0f), 0.24f, ShortHair},
      {"Rook", {0.55f, 0.38f, 0.26f, 1}, {0.05f, 0.05f, 0.05f, 1}, {0.85f, 0.12f, 0.15f, 1},
       {0.08f, 0.08f, 0.09f, 1}, {0.85f, 0.12f, 0.15f, 1}, {0.98f, 0.98f, 0.98f, 1},
       body(1.1f, 1.0f, 1.3f, 1.35f, 0.95f), 0.30f, Cap},
      {"Juniper", {0.99f, 0.86f, 0.76f, 1}, {0.93f, 0.42f, 0.12f, 1}, {0.98f, 0.84f, 0.15f, 1},
       {0.45f, 0.20f, 0.62f, 1}, {0.20f, 0.20f, 0.22f, 1}, {0.45f, 0.20f, 0.62f, 1},
       body(0.97f, 1.12f, 0.85f, 0.8f, 1.0f), 0.20f, LongHair | Ponytail},
      {"Vex", {0.72f, 0.55f, 0.42f, 1}, {0.30f, 0.30f, 0.32f, 1}, {0.10f, 0.10f, 0.12f, 1},
       {0.18f, 0.18f, 0.20f, 1}, {0.30f, 1.00f, 0.35f, 1}, {0.30f, 1.00f, 0.35f, 1},
       body(0.95f, 0.88f, 1.2f, 1.5f, 1.05f), 0.32f, ShortHair | Visor},
      {"Tamsin", {0.82f, 0.62f, 0.48f, 1}, {0.20f, 0.35f, 0.95f, 1}, {0.98f, 0.45f, 0.70f, 1},
       {0.15f, 0.40f, 0.85f, 1}, {0.98f, 0.98f, 0.30f, 1}, {0.10f, 0.10f, 0.12f, 1},
       body(0.85f, 0.95f, 0.95f, 1.0f, 1.25f), 0.22f, ShortHair | Headphones},
      {"Orbit", {0.90f, 0.90f, 0.95f, 1}, {0.80f, 0.80f, 0.85f, 1}, {0.85f, 0.87f, 0.92f, 1},
       {0.35f, 0.37f, 0.45f, 1}, {0.35f, 0.37f, 0.45f, 1}, {0.75f, 0.10f, 0.25f, 1},
       body(1.05f, 1.05f, 1.1f, 1.1f, 1.1f), 0.26f, Cape | Crown},
  }};
  return table;
}

// One shared material per character and role, so every copy of a character shares them. A
// strong rim light outlines the runner against any level's sky; no face-edge lines on a body.
std::shared_ptr<Material> material(const Look& look, const char* role, Color color, Color emission = {0, 0, 0, 1}) {
  static std::map<std::string, std::shared_ptr<Material>> cache;
  const std::string key = std::string(look.name) + "/" + role;
  auto& slot = cache[key];
  if (!slot) {
    slot = std::make_shared<Material>(key, color, emission);
    slot->setFloat("_Rim", 0.75f);
    slot->setFloat("_EdgeGlow", 0.0f);
    slot->setFloat("_Shininess", 0.35f);
  }
  return slot;
}

// The runner stands a few hundred pixels tall at most (in the level, the shop's preview and
// the results' dance), so its round parts are cut to what shows at that size: a head of about
// 40 pixels needs 16 segments round, a limb of 20 pixels 10, a small bevel one step. The normals
// stay smooth, so the light still rolls over every edge.
std::shared_ptr<const Mesh> headBall() {
  static const std::shared_ptr<const Mesh> m = Mesh::makeSphere(10, 16);
  return m;
}
std::shared_ptr<const Mesh> smallBall() {  // eyes and hands
  static const std::shared_ptr<const Mesh> m = Mesh::makeSphere(6, 8);
  return m;
}
std::shared_ptr<const Mesh> limbCapsule() {
  static const std::shared_ptr<const Mesh> m = Mesh::makeCapsule(4, 10);
  return m;
}
std::shared_ptr<const Mesh> disc() {  // neck, cap, ear cups, crown
  static const std::shared_ptr<const Mesh> m = Mesh::makeCylinder(12);
  return m;
}

// A box with softened edges, `size` in the bone's units (radius as a share of the thinnest side).
std::shared_ptr<const Mesh> roundedBox(glm::vec3 size, float roundness = 0.35f) {
  static std::map<std::tuple<int, int, int, int>, std::shared_ptr<const Mesh>> cache;
  auto mm = [](float v) { return static_cast<int>(std::lround(v * 1000)); };
  auto& slot = cache[{mm(size.x), mm(size.y), mm(size.z), mm(roundness)}];
  // The torso's rounding is 15 to 25 pixels wide in the shop's preview: two steps keep its outline
  // round; the smaller bevels (belt, shoes, pelvis, brims) take one.
  const float radius = roundness * std::min({size.x, size.y, size.z});
  if (!slot) slot = Mesh::makeRoundedBox({glm::vec3(0.0f), size}, radius, radius >= 0.08f ? 2 : 1);
  return slot;
}

// A visible piece: a primitive under a bone, moved and sized there (unit primitives, so `size`
// is the piece's extent; capsules and cylinders are 2 tall, hence the halved y by callers).
Object& piece(Engine& e, Object& bone, const char* name, std::shared_ptr<const Mesh> mesh,
              std::shared_ptr<Material> mat, glm::vec3 at, glm::vec3 size, glm::vec3 eulerDegrees = {0, 0, 0}) {
  Object& o = e.createObject(name, &bone);
  o.setLocalPosition(at);
  o.setLocalScale(size);
  o.setLocalEulerDegrees(eulerDegrees);
  o.add<MeshRenderer>(std::move(mesh), std::move(mat));
  return o;
}

// A rounded block under a bone: its mesh has the size built in, so the object keeps scale 1.
Object& block(Engine& e, Object& bone, const char* name, std::shared_ptr<Material> mat, glm::vec3 at, glm::vec3 size,
              glm::vec3 eulerDegrees = {0, 0, 0}, float roundness = 0.35f) {
  return piece(e, bone, name, roundedBox(size, roundness), std::move(mat), at, glm::vec3(1.0f), eulerDegrees);
}

// A limb hanging from its joint along -y.
void limb(Engine& e, Object& bone, const char* name, std::shared_ptr<Material> mat, float length, float thickness) {
  piece(e, bone, name, limbCapsule(), std::move(mat), {0, -length / 2, 0}, {thickness, length / 2, thickness});
}

void dress(Engine& e, const HumanoidSkeleton& s, const Look& look) {
  const HumanoidProportions& p = look.body;
  const auto skin = material(look, "Skin", look.skin);
  const auto hair = material(look, "Hair", look.hair);
  const auto top = material(look, "Top", look.top);
  const auto bottom = material(look, "Bottom", look.bottom);
  const auto shoes = material(look, "Shoes", look.shoes);
  const auto accent = material(look, "Accent", look.accent, {look.accent.r * 0.6f, look.accent.g * 0.6f, look.accent.b * 0.6f, 1});
  const auto eyes = material(look, "Eyes", {0.05f, 0.05f, 0.08f, 1});
  const float t = p.limbThickness;
  const float chest = 2 * p.shoulderHalfWidth + t * 0.4f;

  block(e, s.bone(Hips), "Pelvis", bottom, {0, 0.02f, 0}, {2 * p.hipHalfWidth + t, 0.18f, look.torsoDepth * 0.9f});
  // A chest over a narrower middle, so the body tapers to the waist.
  block(e, s.bone(Spine), "Chest", top, {0, p.torso * 0.68f, 0}, {chest, p.torso * 0.64f, look.torsoDepth}, {0, 0, 0}, 0.45f);
  block(e, s.bone(Spine), "Middle", top, {0, p.torso * 0.2f, 0}, {chest * 0.78f, p.torso * 0.42f, look.torsoDepth * 0.88f},
        {0, 0, 0}, 0.45f);
  block(e, s.bone(Spine), "Belt", accent, {0, 0.02f, 0}, {chest * 0.8f, 0.05f, look.torsoDepth * 0.95f}, {0, 0, 0}, 0.45f);

  Object& head = s.bone(Head);
  const float h = p.headSize;
  piece(e, head, "Neck", disc(), skin, {0, 0.04f, 0}, {t * 0.8f, 0.05f, t * 0.8f});
  piece(e, head, "Face", headBall(), skin, {0, 0.08f + h / 2, 0}, {h, h * 1.1f, h});
  for (float side : {-1.0f, 1.0f})
    piece(e, head, side < 0 ? "LeftEye" : "RightEye", smallBall(), eyes, {side * h * 0.2f, 0.1f + h * 0.55f, h * 0.46f},
          {h * 0.12f, h * 0.14f, h * 0.06f});
  const float crownY = 0.08f + h;
  if (look.accessories & (ShortHair | LongHair))
    piece(e, head, "Hair", headBall(), hair, {0, 0.1f + h * 0.62f, -h * 0.06f}, {h * 1.08f, h * 0.8f, h * 1.08f});
  if (look.accessories & LongHair)
    block(e, head, "LongHair", hair, {0, 0.08f + h * 0.25f, -h * 0.38f}, {h * 1.05f, h * 0.9f, h * 0.3f}, {0, 0, 0}, 0.45f);
  if (look.accessories & Ponytail)
    piece(e, head, "Ponytail", limbCapsule(), hair, {0, 0.08f + h * 0.3f, -h * 0.62f}, {h * 0.28f, h * 0.55f, h * 0.28f},
          {-25, 0, 0});
  if (look.accessories & Cap) {
    piece(e, head, "Cap", disc(), accent, {0, crownY - h * 0.12f, 0}, {h * 1.08f, h * 0.14f, h * 1.08f});
    block(e, head, "CapBrim", accent, {0, crownY - h * 0.22f, h * 0.55f}, {h * 0.9f, h * 0.05f, h * 0.5f}, {0, 0, 0}, 0.45f);
  }
  if (look.accessories & Visor)
    block(e, head, "Visor", material(look, "Visor", look.accent, look.accent), {0, 0.1f + h * 0.55f, h * 0.5f},
          {h * 1.05f, h * 0.22f, h * 0.08f}, {0, 0, 0}, 0.45f);
  if (look.accessories & Headphones) {
    block(e, head, "HeadphoneBand", accent, {0, crownY + 0.01f, 0}, {h * 1.2f, h * 0.08f, h * 0.16f}, {0, 0, 0}, 0.45f);
    for (float side : {-1.0f, 1.0f})
      piece(e, head, side < 0 ? "LeftEarCup" : "RightEarCup", disc(), accent, {side * h * 0.58f, 0.08f + h * 0.5f, 0},
            {h * 0.36f, h * 0.08f, h * 0.36f}, {0, 0, 90});
  }
  if (look.accessories & Crown) {
    piece(e, head, "Crown", disc(), material(look, "Gold", {1, 0.8f, 0.2f, 1}, {0.5f, 0.35f, 0.05f, 1}),
          {0, crownY + 0.02f, 0}, {h * 0.75f, h * 0.08f, h * 0.75f});
    for (int i = 0; i < 5; ++i) {
      const float a = glm::radians(72.0f * i);
      piece(e, head, "CrownPoint", Mesh::cube(), material(look, "Gold", {1, 0.8f, 0.2f, 1}),
            {std::sin(a) * h * 0.3f, crownY + 0.02f + h * 0.12f, std::cos(a) * h * 0.3f}, {h * 0.1f, h * 0.18f, h * 0.1f},
            {0, 72.0f * i, 45});
    }
  }
  if (look.accessories & Cape)
    block(e, s.bone(Spine), "Cape", accent, {0, p.torso * 0.35f, -look.torsoDepth * 0.6f},
          {chest * 1.05f, p.torso * 1.35f, 0.03f}, {8, 0, 0}, 0.45f);

  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    Object& upperArm = s.bone(left ? LeftUpperArm : RightUpperArm);
    Object& lowerArm = s.bone(left ? LeftLowerArm : RightLowerArm);
    Object& upperLeg = s.bone(left ? LeftUpperLeg : RightUpperLeg);
    Object& lowerLeg = s.bone(left ? LeftLowerLeg : RightLowerLeg);
    limb(e, upperArm, "Sleeve", top, p.upperArm, t);
    limb(e, lowerArm, "Forearm", skin, p.lowerArm, t * 0.85f);
    piece(e, lowerArm, "Hand", smallBall(), skin, {0, -p.lowerArm, 0}, glm::vec3(t * 1.1f));
    limb(e, upperLeg, "Thigh", bottom, p.upperLeg, t * 1.25f);
    limb(e, lowerLeg, "Shin", bottom, p.lowerLeg, t * 1.05f);
    block(e, lowerLeg, "Shoe", shoes, {0, -p.lowerLeg + 0.02f, 0.05f}, {t * 1.2f, 0.08f, 0.26f}, {0, 0, 0}, 0.45f);
  }
}

}  // namespace

int characterCount() { return static_cast<int>(looks().size()); }

std::string_view characterName(int index) {
  return index >= 0 && index < characterCount() ? looks()[static_cast<size_t>(index)].name : "";
}

Object& buildCharacter(Engine& engine, int index, Object* parent) {
  const Look& look = looks()[static_cast<size_t>(index >= 0 && index < characterCount() ? index : 0)];
  Object& root = engine.createObject(look.name, parent);
  const HumanoidSkeleton skeleton = buildHumanoidSkeleton(engine, root, look.body);
  dress(engine, skeleton, look);
  auto& animator = root.add<Animator>();
  animator.setController(makeRunnerController());
  animator.setBones(skeleton.list());
  return root;
}

}  // namespace kelvora::content
