/*
 * Turns mouse and first-touch input into a drag, and the drag into the shared pulse flags. Each
 * frame clears the pulses, applies a press or release, measures the drag from its start point and
 * then tests its length. Reset ends the drag, both on a release and after a recognised swipe.
 */
#include "game/player/swipe_manager.h"

#include <cmath>

#include "engine/core/engine.h"

namespace kelvora {

void SwipeManager::Reset() {
  startTouch = {0, 0};
  swipeDelta = {0, 0};
  isDraging = false;
}

void SwipeManager::onFrame() {
  tap = swipeLeft = swipeRight = swipeUp = swipeDown = false;
  const InputState& in = engine().input();
  // A press on a button (pause, ...) belongs to the interface, not to the run.
  if (in.pointerOverUi()) return;

  if (in.mouseWentDown()) {
    tap = true;
    isDraging = true;
    startTouch = in.mousePosition();
  } else if (in.mouseWentUp()) {
    Reset();
  }

  if (in.touchCount() > 0) {
    const Touch& t = in.touch(0);
    if (t.phase == TouchPhase::Began) {
      tap = true;
      isDraging = true;
      startTouch = t.position;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Reset();
    }
  }

  swipeDelta = {0, 0};
  if (isDraging) {
    if (in.touchCount() > 0)
      swipeDelta = in.touch(0).position - startTouch;
    else if (in.mouseHeld())
      swipeDelta = in.mousePosition() - startTouch;
  }

  // The longer axis decides: a drag of (80, 70) is about 106 long and counts as right. Equal sides
  // count as vertical.
  if (glm::length(swipeDelta) > 100) {
    const float x = swipeDelta.x, y = swipeDelta.y;
    if (std::abs(x) > std::abs(y)) {
      (x < 0 ? swipeLeft : swipeRight) = true;
    } else {
      (y < 0 ? swipeDown : swipeUp) = true;
    }
    // Without this the same press would raise the direction again in the next frame; now a new
    // press is needed.
    Reset();
  }
}

}  // namespace kelvora
