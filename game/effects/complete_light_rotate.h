#pragma once
// CompleteLightRotate: spins its object about its local z at speed x 100 degrees per second of
// game time (speed 0.5: 50 degrees per second).
#include "engine/core/component.h"

namespace kelvora {

class CompleteLightRotate : public Component {
  KELVORA_COMPONENT(CompleteLightRotate)

 public:
  float speed = 0.5f;  // hundreds of degrees per second
  void onFrame() override;
};

}  // namespace kelvora
