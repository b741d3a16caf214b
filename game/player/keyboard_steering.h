#pragma once
// KeyboardSteering: lets the keyboard play like a finger. While the left or right arrow (or A
// or D) is held and no finger or mouse is down, it reports a first touch moving steadily in
// that direction, so the run starts and the runner steers exactly as with a drag; the space
// key is a tap. Installed as an engine system, after input and before any component runs.
#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace kelvora {

class KeyboardSteering : public EngineSystem {
 public:
  static constexpr float kPixelsPerFrame = 12.0f;  // the pretend finger's speed

  void afterInput(Engine& engine) override;

 private:
  enum class Finger { Up, Down, Tapped };
  Finger finger_ = Finger::Up;
  glm::vec2 position_{360.0f, 400.0f};  // reference pixels, y up
};

}  // namespace kelvora
