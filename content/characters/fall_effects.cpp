/*
 * Extends a built character's animator with the objects its fall poses move. The skeleton's bones
 * are looked up by name, then the burst, the lens and the lens's flash sheet follow them in one
 * bone list. The pose code addresses that list by index, so its order must hold.
 */
#include "content/characters/fall_effects.h"

#include <memory>
#include <vector>

#include "content/characters/humanoid_poses.h"
#include "engine/anim/animator.h"
#include "engine/anim/humanoid.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace kelvora::content {

namespace {

// Depth first, the root itself included; null when no descendant has the name.
Object* findByName(Object& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (Object* c : root.children())
    if (Object* found = findByName(*c, name)) return found;
  return nullptr;
}

std::shared_ptr<Material> burstMaterial() {
  static const auto m = [] {
    auto out = std::make_shared<Material>("Effects/ImpactFlash", Color{1.0f, 0.9f, 0.6f, 0.55f});
    out->lit = false;
    out->transparent = true;  // a glow the body shows through
    out->setFloat("_Glow", 1.2f);
    out->setFloat("_EdgeGlow", 0.0f);
    return out;
  }();
  return m;
}

std::shared_ptr<Material> flashMaterial() {
  static const auto m = [] {
    auto out = std::make_shared<Material>("Effects/ScreenFlash", Color{1.0f, 0.97f, 0.9f, 0.5f});
    out->lit = false;
    out->transparent = true;
    out->curved = false;
    out->setFloat("_EdgeGlow", 0.0f);
    out->setFloat("_Fog", 0.0f);
    return out;
  }();
  return m;
}

// The view's flash under the lens: a sheet 0.5 in front of it that covers the view when grown.
Object& screenFlash(Engine& e, Object& lens) {
  // The lens is shared, so a second character's call reuses the first sheet instead of stacking
  // another.
  if (Object* existing = lens.find("ScreenFlash")) return *existing;
  Object& sheet = e.createObject("ScreenFlash", &lens);
  sheet.setLocalPosition({0, 0, 0.5f});
  // Divided by the growth that impact() applies, so the sheet reaches 1.2 by 1.2 at the flash.
  sheet.setLocalScale(glm::vec3(1.2f, 1.2f, 0.01f) / humanoid_poses::kScreenFlashGrowth);
  sheet.add<MeshRenderer>(Mesh::cube(), flashMaterial());
  return sheet;
}

}  // namespace

void addFallEffects(Engine& engine, Object& character, Object& lens) {
  Animator* animator = character.get<Animator>();
  if (!animator) return;
  std::vector<Object*> bones;
  // Every bone is found before anything is created, so an early return leaves the character
  // unchanged.
  for (int b = 0; b < HumanBoneCount; ++b) {
    Object* bone = findByName(character, humanBoneName(b));
    if (!bone) return;
    bones.push_back(bone);
  }
  Object& burst = engine.createObject("ImpactFlash", &character);
  burst.setLocalPosition({0, 0.95f, 0.5f});  // where the body meets a hurdle
  // Tiny at rest; a full-strength impact scales it by up to 131, to about 1.31.
  burst.setLocalScale(glm::vec3(0.01f));
  burst.add<MeshRenderer>(Mesh::sphere(), burstMaterial());
  bones.push_back(&burst);
  bones.push_back(&lens);
  bones.push_back(&screenFlash(engine, lens));
  animator->setBones(bones);
}

}  // namespace kelvora::content
