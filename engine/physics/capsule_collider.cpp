/*
 * Scales a capsule for Collider::worldShape and reports dimension changes through shapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

WorldShape CapsuleCollider::localShape(const glm::vec3& scale) const {
  const glm::vec3 a = glm::abs(scale);
  WorldShape s;
  s.kind = WorldShape::Kind::Capsule;
  s.centre = center() * scale;
  s.radius = std::abs(radius_) * std::max(a.x, a.z);
  // Radius 0.5, height 2, unscaled: 1 - 0.5 = 0.5. Heights under the diameter clamp to 0.
  s.halfSegment = std::max(0.0f, std::abs(height_) * a.y * 0.5f - s.radius);
  return s;
}

}  // namespace kelvora
