#include "game/run/drop.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace kelvora {

namespace {

// How far a collider's world shape reaches above and below its centre (world units).
float verticalReach(const WorldShape& s) {
  const glm::mat3 r = glm::mat3_cast(s.rotation);
  switch (s.kind) {
    case WorldShape::Kind::Box:
      return std::abs(r[0].y) * s.halfExtents.x + std::abs(r[1].y) * s.halfExtents.y +
             std::abs(r[2].y) * s.halfExtents.z;
    case WorldShape::Kind::Sphere:
      return s.radius;
    case WorldShape::Kind::Capsule:
      return std::abs(r[1].y) * s.halfSegment + s.radius;
  }
  return 0;
}

}  // namespace

void drop::onTriggerEntered(Collider& other) {
  if (!rb || !other.object().hasTag("Tile")) return;
  // The contact is seen after the step that made it, when a fast fall has already carried the
  // object partly into the track: lift it back onto the surface it touched before freezing.
  if (const Collider* own = object().get<Collider>()) {
    const WorldShape mine = own->worldShape(), theirs = other.worldShape();
    const float sunk = (theirs.centre.y + verticalReach(theirs)) - (mine.centre.y - verticalReach(mine));
    if (sunk > 0) object().setPosition(object().position() + glm::vec3(0, sunk, 0));
  }
  rb->setConstraints(RigidBody::FreezeAll);
}

}  // namespace kelvora
