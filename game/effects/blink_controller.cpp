#include "game/effects/blink_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/effects/blend_shape_mesh.h"

namespace kelvora {

void BlinkController::onFirstFrame() {
  mesh = object().get<BlendShapeMesh>();
  // The first wait is taken with the scene's frequency, before any random draw.
  startSequence(Blink(), "Blink");
  if (randomValues) {
    frequency = engine().random().range(1.5f, 2.0f);
    speed = engine().random().range(10.0f, 13.0f);
  }
}

// Each pass is one Blink that then starts the next; looping in place of starting a new
// sequence keeps the same timing (the next wait begins at once, with the frequency of then)
// and allocates nothing per blink.
Sequence BlinkController::Blink() {
  for (;;) {
    co_await waitSeconds(frequency);
    blink = true;
    blinkProgress = 100;
    if (multiBlinking) {
      co_await waitSeconds(2);
      blink = false;
    }
  }
}

void BlinkController::onFrame() {
  if (!blink && !(blinkProgress > 1)) return;
  const double t = engine().time().gameTime();
  const float w = std::clamp(static_cast<float>(100.0 * std::sin(t * speed) + 100.0), -1.0f, 100.0f);
  blinkProgress = w;
  if (mesh) mesh->setBlendShapeWeight(0, w);
  if (!multiBlinking) blink = false;
}

}  // namespace kelvora
