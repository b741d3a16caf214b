/*
 * Holds a local-axis turn and three components that call it each frame, scaling their rate by
 * frame time so the speed does not hang on the frame rate.
 */
#include "game/effects/rotators.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

namespace kelvora {

void spinLocal(Object& object, const glm::vec3& axis, float degrees) {
  // Multiplying on the right turns about the object's own axis; on the left it would be the
  // parent's.
  object.setLocalRotation(object.localRotation() * glm::angleAxis(glm::radians(degrees), axis));
}

namespace {
float frameSeconds(const Component& c) { return static_cast<float>(c.engine().time().deltaTime()); }
}  // namespace

void RotateParticle::onFrame() { spinLocal(object(), {0, 0, 1}, 100.0f * frameSeconds(*this)); }

void rotate::onFrame() { spinLocal(object(), {0, 1, 0}, speed * 100.0f * frameSeconds(*this)); }

void CompleteLightRotate::onFrame() { spinLocal(object(), {0, 0, 1}, speed * 100.0f * frameSeconds(*this)); }

}  // namespace kelvora
