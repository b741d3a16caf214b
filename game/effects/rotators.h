#pragma once
// Rotators: spin their object every frame about one of its own (local) axes by
// rate × frame time (degrees per second of game time).
//   RotateParticle       z, 100 degrees per second
//   rotate               y, speed × 100 degrees per second (the closing show's pivot)
//   CompleteLightRotate  z, speed × 100 degrees per second (speed 0.5: 50 degrees per second)
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kelvora {

// Turns `object` about its local `axis` by `degrees`.
void spinLocal(Object& object, const glm::vec3& axis, float degrees);

class RotateParticle : public Component {
  KELVORA_COMPONENT(RotateParticle)

 public:
  void onFrame() override;
};

class rotate : public Component {
  KELVORA_COMPONENT(rotate)

 public:
  float speed = 0;  // hundreds of degrees per second; set in the scene
  void onFrame() override;
};

class CompleteLightRotate : public Component {
  KELVORA_COMPONENT(CompleteLightRotate)

 public:
  float speed = 0.5f;  // hundreds of degrees per second
  void onFrame() override;
};

}  // namespace kelvora
