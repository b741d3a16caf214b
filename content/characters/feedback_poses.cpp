/*
 * Each pose is worked out from the animator's time alone, with no state kept between calls.
 */
#include "content/characters/feedback_poses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvora::feedback_poses {
namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

void popIn(PoseWriter& p) {
  const float t = static_cast<float>(p.time());
  float s;
  if (t < 0.25f) {
    const float u = t / 0.25f;
    s = 1.25f * u * u * (3 - 2 * u);
  } else {
    // Starts from the 1.25 peak; the clamp holds u at 1 from 0.4 s on.
    const float u = std::min(1.0f, (t - 0.25f) / 0.15f);
    s = 1.25f - 0.25f * u * u * (3 - 2 * u);
  }
  p.scale(0, glm::vec3(s));
}

void wobble(PoseWriter& p) {
  const float t = static_cast<float>(p.time());
  p.turn(0, {0, 0, 6 * std::sin(kTau * t / 1.6f)});
  p.scale(0, glm::vec3(1 + 0.04f * std::sin(kTau * t / 0.8f)));
}

void shake(PoseWriter& p) {
  const float t = static_cast<float>(p.time());
  // Half strength at 0.25 s; unclamped, the shake would grow again after 0.5 s.
  const float fade = std::max(0.0f, 1 - t / 0.5f);
  p.shift(0, {12 * fade * std::sin(kTau * t * 8), 0, 0});
}

}  // namespace kelvora::feedback_poses
