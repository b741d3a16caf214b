/*
 * Turns a local radius and centre into a scaled sphere, reporting each radius change to the base
 * collider.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

WorldShape SphereCollider::localShape(const glm::vec3& scale) const {
  const glm::vec3 a = glm::abs(scale);
  WorldShape s;
  s.kind = WorldShape::Kind::Sphere;
  s.centre = center() * scale;
  // Mirrored scales count by size: radius 0.5 under scale (1, -3, 2) gives 1.5.
  s.radius = std::abs(radius_) * std::max({a.x, a.y, a.z});
  return s;
}

}  // namespace kelvora
