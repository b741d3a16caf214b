#include "game/run/drop.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace kelvora {

void drop::onTriggerEntered(Collider& other) {
  if (rb && other.object().hasTag("Tile")) rb->setConstraints(RigidBody::FreezeAll);
}

}  // namespace kelvora
