#pragma once
// PlayerMovement: the runner's forward motion and speed-up.
#include "engine/core/component.h"

namespace kelvora {

class PlayerMovement : public Component {
  KELVORA_COMPONENT(PlayerMovement)

 public:
  static inline float TestingSpeed = 0;  // the runner's current speed, units per second
};

}  // namespace kelvora
