#pragma once
// rotate: spins its object about its local y at speed x 100 degrees per second of game time
// (the closing show's pivot).
#include "engine/core/component.h"

namespace kelvora {

class rotate : public Component {
  KELVORA_COMPONENT(rotate)

 public:
  float speed = 0;  // hundreds of degrees per second; set in the scene
  void onFrame() override;
};

}  // namespace kelvora
