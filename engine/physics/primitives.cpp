/*
 * Each primitive is an engine object given a renderer first, then a collider whose size matches
 * the unscaled mesh.
 */
#include "engine/physics/primitives.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace kelvora {

namespace {

void addLook(Object& o, std::shared_ptr<const Mesh> mesh) {
  o.add<MeshRenderer>(std::move(mesh), primitiveMaterial());
}

}  // namespace

std::shared_ptr<Material> primitiveMaterial() {
  // Made on the first call and then kept for the whole process. The renderers share one pointer,
  // so editing this material changes the look of the other primitives too.
  static const auto material = std::make_shared<Material>("Default", Color{1, 1, 1, 1});
  return material;
}

Object& createCube(Engine& engine, std::string name) {
  Object& o = engine.createObject(std::move(name));
  addLook(o, Mesh::cube());
  o.add<BoxCollider>(glm::vec3(1.0f));
  return o;
}

Object& createSphere(Engine& engine, std::string name) {
  Object& o = engine.createObject(std::move(name));
  addLook(o, Mesh::sphere());
  o.add<SphereCollider>(0.5f);
  return o;
}

}  // namespace kelvora
