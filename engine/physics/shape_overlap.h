#pragma once
// Exact overlap of a query sphere with a collider's world shape (touching counts). Used by
// PhysicsWorld::overlapSphere, which reads shapes from the objects' current transforms.
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace kelvora {

bool sphereOverlaps(const WorldShape& shape, const glm::vec3& centre, float radius);

}  // namespace kelvora
