/*
 * Scales a box's size and centre for Collider::worldShape.
 */
#include "engine/physics/box_collider.h"

namespace kelvora {

void BoxCollider::setSize(const glm::vec3& size) {
  size_ = size;
  shapeChanged();
}

WorldShape BoxCollider::localShape(const glm::vec3& scale) const {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.centre = center() * scale;
  // Mirrored scales stay positive: size 2 at scale -3 gives 3.
  s.halfExtents = glm::abs(size_ * scale) * 0.5f;
  return s;
}

}  // namespace kelvora
