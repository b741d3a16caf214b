#pragma once
// FairyMeteorAddForceDemo: one push on the rigid body of its own object on its first frame:
// the force direction × strength (newtons), applied as a continuous force for one physics
// step, so the change of velocity depends on the body's mass.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kelvora {

class RigidBody;

class FairyMeteorAddForceDemo : public Component {
  KELVORA_COMPONENT(FairyMeteorAddForceDemo)

 public:
  int strength = 0;
  glm::vec3 direction{0.0f};
  RigidBody* rb = nullptr;  // taken when the component is created

  void onCreate() override;
  void onFirstFrame() override;
};

}  // namespace kelvora
