#pragma once
// drop: lets a loose scenery object come to rest where it touches the track: on its surface
// (its lowest point level with the top of the piece it touched), moving and turning no more.
#include "engine/core/component.h"

namespace kelvora {

class Collider;
class RigidBody;

class drop : public Component {
  KELVORA_COMPONENT(drop)

 public:
  RigidBody* rb = nullptr;
  void onTriggerEntered(Collider& other) override;
};

}  // namespace kelvora
