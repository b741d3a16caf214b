#pragma once
// Poses: the local transforms of a set of bones, written by procedural pose functions and
// blended by the Animator. A pose function receives a PoseWriter holding the rest pose (the
// bones as built) and the seconds spent in the state, and turns or shifts bones relative to rest.
//
// Angle conventions (degrees, about the bone's parent axes, applied after the rest rotation):
// +x turns +y towards +z, +y turns +z towards +x, +z turns +x towards +y.
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kelvora {

struct BonePose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
};

using Pose = std::vector<BonePose>;

// `out` = a blended towards b by w (0..1), bone by bone; sizes must match.
void blendPoses(const Pose& a, const Pose& b, float w, Pose& out);

class PoseWriter {
 public:
  PoseWriter(const Pose& rest, Pose& out, double seconds) : rest_(rest), out_(out), seconds_(seconds) {}
  // Seconds since the state was entered.
  double time() const { return seconds_; }
  int boneCount() const { return static_cast<int>(out_.size()); }
  // Rotation = rest rotation, then this turn (euler degrees, x then y then z).
  void turn(int bone, glm::vec3 eulerDegrees);
  // Position = rest position + offset (parent units).
  void shift(int bone, glm::vec3 offset);
  // Scale = rest scale x factor.
  void scale(int bone, glm::vec3 factor);
  const BonePose& rest(int bone) const { return rest_[static_cast<size_t>(bone)]; }

 private:
  bool has(int bone) const { return bone >= 0 && bone < boneCount(); }
  const Pose& rest_;
  Pose& out_;
  double seconds_;
};

using PoseFunction = std::function<void(PoseWriter&)>;

}  // namespace kelvora
