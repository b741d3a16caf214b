#include "game/player/keyboard_steering.h"

namespace kelvora {

void KeyboardSteering::afterInput(Engine& engine) {
  InputState& in = engine.input();
  const bool left = in.keyHeld("left") || in.keyHeld("a");
  const bool right = in.keyHeld("right") || in.keyHeld("d");
  const int direction = (right ? 1 : 0) - (left ? 1 : 0);
  const bool realPointer = in.touchCount() > 0 || in.mouseHeld() || in.mouseWentUp();

  if (realPointer) {
    finger_ = Finger::Up;  // a real finger or the mouse takes over
    return;
  }
  if (finger_ == Finger::Tapped) {
    in.feedFirstTouch(position_, TouchPhase::Ended);
    finger_ = Finger::Up;
    return;
  }
  if (finger_ == Finger::Up) {
    if (direction != 0) {
      position_ = kHome;
      in.feedFirstTouch(position_, TouchPhase::Began);
      finger_ = Finger::Down;
    } else if (in.keyWentDown("space")) {
      in.feedFirstTouch(position_, TouchPhase::Began);
      finger_ = Finger::Tapped;
    }
    return;
  }
  // Down: move while a direction is held, lift when none is.
  if (direction == 0) {
    in.feedFirstTouch(position_, TouchPhase::Ended);
    finger_ = Finger::Up;
    return;
  }
  position_.x += direction * kPixelsPerFrame;
  in.feedFirstTouch(position_, TouchPhase::Moved);
}

}  // namespace kelvora
