#pragma once
// BlinkController: eyelid blinks through shape 0 of the BlendShapeMesh on its own object.
// Every `frequency` seconds of game time a blink starts at weight 100; each frame of a blink
// writes w = 100 sin(t × speed) + 100 (t: game time in seconds, clamped to -1..100), so the lid
// stays shut through the positive half of the sine and opens in the negative half. A single
// blink ends on the first frame whose weight is 1 or less; with `multiBlinking` the curve keeps
// running for 2 s. Between blinks nothing is written.
#include "engine/core/component.h"

namespace kelvora {

class BlendShapeMesh;

class BlinkController : public Component {
  KELVORA_COMPONENT(BlinkController)

 public:
  float speed = 10;            // radians per second of the blink curve
  float frequency = 2;         // seconds of game time between blinks
  bool multiBlinking = false;  // keep blinking for 2 s instead of once
  bool randomValues = false;   // draw frequency (1.5..2) and speed (10..13) on the first frame
  BlendShapeMesh* mesh = nullptr;  // found on the first frame on its own object
  float blinkProgress = 0;     // last weight written
  bool blink = false;          // a blink is in progress

  void onFirstFrame() override;
  void onFrame() override;

 private:
  Sequence Blink();
};

}  // namespace kelvora
