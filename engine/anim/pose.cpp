/*
 * Mixes two poses into a third and writes single bones relative to rest. PoseWriter starts from
 * the rest value each time, so a second turn of the same bone replaces the first instead of adding
 * to it.
 */
#include "engine/anim/pose.h"

#include <algorithm>

namespace kelvora {

void blendPoses(const Pose& a, const Pose& b, float w, Pose& out) {
  const float t = std::clamp(w, 0.0f, 1.0f);
  // Bones of out beyond the shortest pose keep what they held.
  const size_t n = std::min({a.size(), b.size(), out.size()});
  for (size_t i = 0; i < n; ++i) {
    out[i].position = glm::mix(a[i].position, b[i].position, t);
    out[i].rotation = glm::normalize(glm::slerp(a[i].rotation, b[i].rotation, t));
    out[i].scale = glm::mix(a[i].scale, b[i].scale, t);
  }
}

void PoseWriter::turn(int bone, glm::vec3 eulerDegrees) {
  // A bone index outside the pose is ignored.
  if (!has(bone)) return;
  out_[static_cast<size_t>(bone)].rotation = rest_[static_cast<size_t>(bone)].rotation * glm::quat(glm::radians(eulerDegrees));
}

void PoseWriter::shift(int bone, glm::vec3 offset) {
  if (!has(bone)) return;
  out_[static_cast<size_t>(bone)].position = rest_[static_cast<size_t>(bone)].position + offset;
}

void PoseWriter::scale(int bone, glm::vec3 factor) {
  if (!has(bone)) return;
  out_[static_cast<size_t>(bone)].scale = rest_[static_cast<size_t>(bone)].scale * factor;
}

}  // namespace kelvora
