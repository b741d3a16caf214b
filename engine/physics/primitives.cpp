#include "engine/physics/primitives.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"

namespace kelvora {

Object& createCube(Engine& engine, std::string name) {
  Object& o = engine.createObject(std::move(name));
  o.add<BoxCollider>(glm::vec3(1.0f));
  return o;
}

Object& createSphere(Engine& engine, std::string name) {
  Object& o = engine.createObject(std::move(name));
  o.add<SphereCollider>(0.5f);
  return o;
}

}  // namespace kelvora
