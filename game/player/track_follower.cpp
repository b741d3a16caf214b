/*
 * Measures the gap to the target once, then sets only z from it in each late frame.
 */
#include "game/player/track_follower.h"

#include "engine/core/object.h"

namespace kelvora {

void TrackFollower::onFirstFrame() {
  if (!target) return;
  offset = object().position() - target->position();
  // Placed at z -6 with the target at 0, the object ends up following at -10.
  offset.z -= 4;
}

void TrackFollower::onLateFrame() {
  if (!target) return;
  const glm::vec3 own = object().position();
  object().setPosition({own.x, own.y, target->position().z + offset.z});
}

}  // namespace kelvora
