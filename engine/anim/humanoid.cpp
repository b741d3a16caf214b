/*
 * Creates the eleven bone objects, each parent before its children so that a child can be placed
 * relative to its joint, and records them in an array indexed by HumanBone.
 */
#include "engine/anim/humanoid.h"

#include "engine/core/engine.h"

namespace kelvora {

std::string_view humanBoneName(int bone) {
  // Entries follow the order of HumanBone; a name left out would compile and leave the last bones
  // with empty names.
  static constexpr std::string_view names[HumanBoneCount] = {
      "Hips",         "Spine",        "Head",         "LeftUpperArm", "LeftLowerArm",  "RightUpperArm",
      "RightLowerArm", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg",
  };
  return bone >= 0 && bone < HumanBoneCount ? names[bone] : "?";
}

HumanoidSkeleton buildHumanoidSkeleton(Engine& engine, Object& root, const HumanoidProportions& p) {
  HumanoidSkeleton s;
  auto make = [&](int bone, Object& parent, glm::vec3 at) {
    Object& o = engine.createObject(std::string(humanBoneName(bone)), &parent);
    o.setLocalPosition(at);
    s.bones[static_cast<size_t>(bone)] = &o;
    return &o;
  };
  // At leg length above the root, straight legs end at the root's own height: by default 0.45 +
  // 0.45 = 0.9.
  Object* hips = make(Hips, root, {0, p.hipHeight(), 0});
  Object* spine = make(Spine, *hips, {0, p.waist, 0});
  make(Head, *spine, {0, p.torso, 0});
  const float shoulderY = p.torso - p.limbThickness * 0.5f;
  Object* la = make(LeftUpperArm, *spine, {-p.shoulderHalfWidth, shoulderY, 0});
  make(LeftLowerArm, *la, {0, -p.upperArm, 0});
  Object* ra = make(RightUpperArm, *spine, {p.shoulderHalfWidth, shoulderY, 0});
  make(RightLowerArm, *ra, {0, -p.upperArm, 0});
  Object* ll = make(LeftUpperLeg, *hips, {-p.hipHalfWidth, 0, 0});
  make(LeftLowerLeg, *ll, {0, -p.upperLeg, 0});
  Object* rl = make(RightUpperLeg, *hips, {p.hipHalfWidth, 0, 0});
  make(RightLowerLeg, *rl, {0, -p.upperLeg, 0});
  return s;
}

}  // namespace kelvora
