/*
 * Adds one turn to an object's local rotation.
 */
#include "game/effects/spin_local.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"

namespace kelvora {

void spinLocal(Object& object, const glm::vec3& axis, float degrees) {
  // The axis must have unit length, since angleAxis does not normalise it.
  object.setLocalRotation(object.localRotation() * glm::angleAxis(glm::radians(degrees), axis));
}

}  // namespace kelvora
