#pragma once
// MeshRenderer: draws a mesh with a material at its object's world transform. Nothing else is
// needed to show something:
//   auto& r = obj.add<MeshRenderer>(Mesh::cube(), library.get("Ground"));
// Hidden while `visible` is false, the component is disabled or the object is inactive.
// A `lowDetail` mesh of the same shape with fewer triangles is drawn instead once the mesh's
// centre is more than `lowDetailBeyond` world units ahead of the camera (0: never).
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kelvora {

class MeshRenderer : public Component {
  KELVORA_COMPONENT(MeshRenderer)

 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
      : mesh(std::move(mesh)), material(std::move(material)) {}

  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<Material> material;
  bool visible = true;
  std::shared_ptr<const Mesh> lowDetail;
  float lowDetailBeyond = 0;
};

}  // namespace kelvora
