#pragma once
// The rotators' one step: turns `object` about its own (local) `axis` by `degrees`. The
// rotators (RotateParticle, rotate, CompleteLightRotate) spin by rate x frame time, in
// degrees per second of game time.
#include <glm/glm.hpp>

namespace kelvora {

class Object;

void spinLocal(Object& object, const glm::vec3& axis, float degrees);

}  // namespace kelvora
