/*
 * Turns the held keys into one sideways movement per frame for the pretend finger, unless a real
 * pointer or a menu has the frame.
 */
#include "game/player/keyboard_steering.h"

#include "engine/ui/ui_focus_system.h"

namespace kelvora {

void KeyboardSteering::afterInput(Engine& engine) {
  InputState& in = engine.input();
  const bool left = in.keyHeld("left") || in.keyHeld("a");
  const bool right = in.keyHeld("right") || in.keyHeld("d");
  // Both sides held cancel out: 1 - 1 = 0.
  const int direction = (right ? 1 : 0) - (left ? 1 : 0);
  const bool tap = in.keyWentDown("space");
  if (in.touchCount() > 0 || in.mouseHeld() || in.mouseWentUp()) {
    finger_.reset();  // a real finger or the mouse takes over
    return;
  }
  // A finger still down goes on to step with movement 0 after the key is released.
  if (direction == 0 && !tap && !finger_.down()) return;
  if (UiFocusSystem* focus = engine.service<UiFocusSystem>(); focus && focus->navigating()) {
    finger_.lift(in);
    return;
  }
  finger_.step(in, static_cast<float>(direction) * kPixelsPerFrame, tap);
}

}  // namespace kelvora
