#pragma once
// PadSteering: lets a gamepad play like a finger, as KeyboardSteering does the keys. The d-pad's
// left and right drag a pretend first touch (PretendFinger) at the keyboard's speed, the left
// stick drags it at that speed times how far it is pushed sideways, and A is a tap. It feeds
// after the keyboard and before autoplay (kPadFingerOrder, see input_state.h); a real pointer
// in the frame wins, and while the menus take the pad (UiFocusSystem::navigating) it lifts its
// finger and waits.
#include "engine/core/engine.h"
#include "game/player/pretend_finger.h"

namespace kelvora {

class PadSteering : public EngineSystem {
 public:
  static constexpr float kPixelsPerFrame = 12.0f;  // at full push; as the keyboard's finger

  int order() const override { return kPadFingerOrder; }
  void afterInput(Engine& engine) override;

 private:
  PretendFinger finger_;
};

}  // namespace kelvora
