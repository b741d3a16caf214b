/*
 * Computes easing curves from a few stateless helpers. Bounce and elastic are written in their out
 * form and back in its in form; ease gets the opposite direction by mirroring, 1 - f(1 - t), and
 * the in-out forms by running each half at double speed and half height. A change to one helper
 * therefore alters all three curves of its group.
 */
#include "engine/tween/easing.h"

#include <cmath>
#include <numbers>

namespace kelvora {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // overshoot of the back curves (about 10 %)

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Negative until t passes kBack / (kBack + 1), about 0.63, which is the pull backwards.
float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }

// At t = 1 this still gives about 1.0005, so ease must answer the endpoint itself.
float outElastic(float t) {
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

}  // namespace

// A NaN `t` fails the first test and gives 0.
float ease(Ease curve, float t) {
  // Exact endpoints whatever the floating-point path of the curve.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (curve) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InBack: return inBack(t);
    case Ease::OutBack: return 1 - inBack(1 - t);
    // At t = 0.75 this is 1 - inBack(0.5) / 2, about 1.044.
    case Ease::InOutBack: return t < 0.5f ? inBack(2 * t) / 2 : 1 - inBack(2 - 2 * t) / 2;
    case Ease::InElastic: return 1 - outElastic(1 - t);
    case Ease::OutElastic: return outElastic(t);
    case Ease::InOutElastic: return t < 0.5f ? (1 - outElastic(1 - 2 * t)) / 2 : (1 + outElastic(2 * t - 1)) / 2;
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
  }
  return t;
}

std::string_view easeName(Ease curve) {
  switch (curve) {
    case Ease::Linear: return "Linear";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
  }
  return "?";
}

}  // namespace kelvora
