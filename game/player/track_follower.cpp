#include "game/player/track_follower.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"

namespace kelvora {

void TrackFollower::onFirstFrame() {
  if (!target) return;
  offset = object().position() - target->position();
  offset.z -= 4;
}

void TrackFollower::onLateFrame() {
  if (!target) return;
  const glm::vec3 own = object().position();
  object().setPosition({own.x, own.y, target->position().z + offset.z});
  // Drawn level with the target as drawn (smoothed between physics steps), along z alone.
  if (const glm::mat4* shift = target->drawShift()) {
    const float dz = (*shift * target->worldMatrix())[3].z - target->worldMatrix()[3].z;
    object().setDrawShift(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, dz)));
  }
}

}  // namespace kelvora
