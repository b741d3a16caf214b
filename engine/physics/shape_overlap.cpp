/*
 * Finds the point of the shape nearest to the query centre and compares squared distances, which
 * needs no square root.
 */
#include "engine/physics/shape_overlap.h"

#include <algorithm>

namespace kelvora {

namespace {

float distanceSquared(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

bool sphereOverlaps(const WorldShape& shape, const glm::vec3& centre, float radius) {
  switch (shape.kind) {
    case WorldShape::Kind::Sphere: {
      const float r = shape.radius + radius;
      return distanceSquared(shape.centre, centre) <= r * r;
    }
    case WorldShape::Kind::Capsule: {
      // Nearest point of the capsule's axis segment.
      const glm::vec3 axis = shape.rotation * glm::vec3(0, 1, 0);
      // Beyond an end of the segment the clamp picks that end: with halfSegment 1, a centre 3 up
      // the axis gives t = 1 and is measured from there.
      const float t = std::clamp(glm::dot(centre - shape.centre, axis), -shape.halfSegment, shape.halfSegment);
      const float r = shape.radius + radius;
      return distanceSquared(shape.centre + axis * t, centre) <= r * r;
    }
    case WorldShape::Kind::Box: {
      // Nearest point of the box, found in the box's own frame.
      const glm::vec3 local = glm::inverse(shape.rotation) * (centre - shape.centre);
      // A centre inside the box is its own nearest point, so the distance is 0 and even radius 0
      // overlaps.
      const glm::vec3 nearest = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
      return distanceSquared(nearest, local) <= radius * radius;
    }
  }
  return false;
}

}  // namespace kelvora
