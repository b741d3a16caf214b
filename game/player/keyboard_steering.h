#pragma once
// KeyboardSteering: lets the keyboard play like a finger. While the left or right arrow (or A
// or D) is held and no finger or mouse is down, it drags a pretend first touch steadily in
// that direction (PretendFinger), so the run starts and the runner steers exactly as with a
// drag; the space key is a tap. Installed as an engine system, after input and before any
// component runs; it feeds the first touch after the backend and the UI pointer (see
// input_state.h), so any real pointer in the frame wins. While the menus take the keys
// (UiFocusSystem::navigating: a panel with buttons is up) it lifts its finger and waits.
#include "engine/core/engine.h"
#include "game/player/pretend_finger.h"

namespace kelvora {

class KeyboardSteering : public EngineSystem {
 public:
  static constexpr float kPixelsPerFrame = 12.0f;  // the pretend finger's speed
  static constexpr glm::vec2 kHome = PretendFinger::kHome;

  int order() const override { return kKeyboardFingerOrder; }
  void afterInput(Engine& engine) override;

 private:
  PretendFinger finger_;
};

}  // namespace kelvora
