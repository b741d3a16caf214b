#pragma once
// MoveParticle: travels in the x-y plane through four targets, tar[0] to tar[3] and round
// again, at `speed` units per second of game time, and keeps z at 0. Positions are taken in
// the space of the object's parent (the world for a root object), so a group of targets can
// travel with a moving parent.
//
// Each frame: while the x-y distance to the current target exceeds `stopDistance` it moves
// toward it; then, if the distance is below 2 (whatever `stopDistance` is), the next target is
// taken. With a stopDistance of 2 or more it can halt short of a target for good.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class MoveParticle : public Component {
  KELVORA_COMPONENT(MoveParticle)

 public:
  static constexpr float kArriveDistance = 2;  // world units, fixed

  float speed = 0;          // units per second
  float stopDistance = 0;   // units
  std::vector<ObjectRef> tar;  // at least four; entries 0 to 3 are used
  int i = 0;                // index of the next target

  void onFirstFrame() override;
  void onFrame() override;

 private:
  Object* targetAt(int index) const;
  glm::vec2 planePosition(const Object& target) const;
  ObjectRef current_;
};

}  // namespace kelvora
