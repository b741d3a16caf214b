#pragma once
// KeyboardSteering: lets the keyboard play like a finger. While the left or right arrow (or A
// or D) is held and no finger or mouse is down, it reports a first touch moving steadily in
// that direction, so the run starts and the runner steers exactly as with a drag; the space
// key is a tap. Installed as an engine system, after input and before any component runs; it
// feeds the first touch after the backend and the UI pointer (see input_state.h), so any real
// pointer in the frame wins.
#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace kelvora {

class KeyboardSteering : public EngineSystem {
 public:
  static constexpr float kPixelsPerFrame = 12.0f;  // the pretend finger's speed
  static constexpr glm::vec2 kHome{360.0f, 400.0f};  // where a drag starts; reference pixels, y up

  int order() const override { return kKeyboardFingerOrder; }
  void afterInput(Engine& engine) override;

 private:
  enum class Finger { Up, Down, Tapped };
  Finger finger_ = Finger::Up;
  glm::vec2 position_ = kHome;
};

}  // namespace kelvora
