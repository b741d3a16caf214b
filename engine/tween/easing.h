#pragma once
// Easing curves: maps a fraction of a tween's duration (0..1) to a fraction of its change.
// Every curve returns exactly 0 at 0 and exactly 1 at 1; back and elastic curves overshoot
// in between. Used by tweens (tween.h) and the tween animation (tween_animation.h).
#include <string_view>

namespace kelvora {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  InSine, OutSine, InOutSine,
};

// `t` outside 0..1 is clamped.
float ease(Ease curve, float t);

std::string_view easeName(Ease curve);

}  // namespace kelvora
