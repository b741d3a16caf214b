#pragma once
// RotateParticle: spins its object about its local z at 100 degrees per second of game time.
#include "engine/core/component.h"

namespace kelvora {

class RotateParticle : public Component {
  KELVORA_COMPONENT(RotateParticle)

 public:
  void onFrame() override;
};

}  // namespace kelvora
