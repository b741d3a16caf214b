/*
 * Fetches the rigid body on creation and pushes it once on the first frame; without a body nothing
 * happens.
 */
#include "game/effects/fairy_meteor_add_force_demo.h"

#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"

namespace kelvora {

void FairyMeteorAddForceDemo::onCreate() { rb = object().get<RigidBody>(); }

void FairyMeteorAddForceDemo::onFirstFrame() {
  if (rb) rb->addForce(direction * static_cast<float>(strength), ForceMode::Force);
}

}  // namespace kelvora
