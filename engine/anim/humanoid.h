#pragma once
// A humanoid skeleton made of plain child objects: hips under the character's root, spine and
// legs under the hips, head and arms under the spine, a lower limb under each upper one. Each
// bone's origin is its joint (hip, waist, neck, shoulder, elbow, knee); limbs hang along -y.
// The character faces +z; its left side is -x, its right +x. Meshes are attached by whoever
// builds the character (content/characters); poses (humanoid_poses.h) turn the bones.
#include <array>
#include <string_view>
#include <vector>

namespace kelvora {

class Engine;
class Object;

enum HumanBone : int {
  Hips,
  Spine,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  RightUpperArm,
  RightLowerArm,
  LeftUpperLeg,
  LeftLowerLeg,
  RightUpperLeg,
  RightLowerLeg,
  HumanBoneCount
};

std::string_view humanBoneName(int bone);

// Lengths in world units; a default humanoid is about 1.8 tall.
struct HumanoidProportions {
  float upperLeg = 0.45f;
  float lowerLeg = 0.45f;
  float torso = 0.55f;      // waist to neck
  float waist = 0.08f;      // hip joint to waist
  float headSize = 0.26f;   // edge of the head
  float upperArm = 0.30f;
  float lowerArm = 0.28f;
  float shoulderHalfWidth = 0.22f;
  float hipHalfWidth = 0.11f;
  float limbThickness = 0.11f;
  float hipHeight() const { return upperLeg + lowerLeg; }
};

struct HumanoidSkeleton {
  std::array<Object*, HumanBoneCount> bones{};
  Object& bone(int b) const { return *bones[static_cast<size_t>(b)]; }
  std::vector<Object*> list() const { return {bones.begin(), bones.end()}; }
};

// Creates the bone objects under `root` (named after humanBoneName) in their rest pose.
HumanoidSkeleton buildHumanoidSkeleton(Engine& engine, Object& root, const HumanoidProportions& p);

}  // namespace kelvora
