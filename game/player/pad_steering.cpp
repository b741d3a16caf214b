/*
 * Turns the d-pad or the stick into one sideways movement per frame for the pretend finger, unless
 * another pointer or a menu has the frame.
 */
#include "game/player/pad_steering.h"

#include "engine/ui/ui_focus_system.h"

namespace kelvora {

void PadSteering::afterInput(Engine& engine) {
  InputState& in = engine.input();
  const int dpad = (in.padHeld(PadButton::DpadRight) ? 1 : 0) - (in.padHeld(PadButton::DpadLeft) ? 1 : 0);
  // The d-pad beats the stick: right gives 1 × 12 = 12 pixels, a half-pushed stick 6.
  const float push = dpad != 0 ? static_cast<float>(dpad) : in.padStick().x;
  const bool tap = in.padWentDown(PadButton::A);
  if (in.touchCount() > 0 || in.mouseHeld() || in.mouseWentUp()) {
    finger_.reset();  // a real finger, the mouse or the keyboard's finger has the frame
    return;
  }
  if (push == 0.0f && !tap && !finger_.down()) return;
  if (UiFocusSystem* focus = engine.service<UiFocusSystem>(); focus && focus->navigating()) {
    finger_.lift(in);
    return;
  }
  finger_.step(in, push * kPixelsPerFrame, tap);
}

}  // namespace kelvora
