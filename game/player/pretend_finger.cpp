/*
 * Feeds at most one touch sample per step, so a press and its release never fall in the same step.
 */
#include "game/player/pretend_finger.h"

namespace kelvora {

void PretendFinger::step(InputState& in, float dx, bool tap) {
  // The release goes first and returns, so a drag or tap asked in this step is dropped, not
  // queued.
  if (state_ == State::Tapped) {
    in.feedFirstTouch(position_, TouchPhase::Ended);
    state_ = State::Up;
    return;
  }
  if (state_ == State::Up) {
    if (dx != 0.0f) {
      position_ = kHome;
      // The landing step's own dx is not applied: with dx 5 in two steps, Began is at x 360 and
      // Moved at 365.
      in.feedFirstTouch(position_, TouchPhase::Began);
      state_ = State::Down;
    } else if (tap) {
      in.feedFirstTouch(position_, TouchPhase::Began);
      state_ = State::Tapped;
    }
    return;
  }
  // Down: move while a drag is asked, lift when none is.
  if (dx == 0.0f) {
    in.feedFirstTouch(position_, TouchPhase::Ended);
    state_ = State::Up;
    return;
  }
  position_.x += dx;
  in.feedFirstTouch(position_, TouchPhase::Moved);
}

void PretendFinger::lift(InputState& in) {
  if (state_ == State::Up) return;
  in.feedFirstTouch(position_, TouchPhase::Ended);
  state_ = State::Up;
}

}  // namespace kelvora
