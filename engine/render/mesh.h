#pragma once
// Mesh: triangles in model space (positions, normals, uvs, 32-bit indices), shared by
// reference between renderers. The renderer uploads a mesh to the GPU the first time it draws
// it and keeps the upload until the mesh is gone; after editing a mesh's arrays, call
// markChanged() so the next frame uploads again.
//
// Primitives are unit sized and centred on the origin: cube (1x1x1), sphere (diameter 1),
// plane (1x1 in x/z, facing +y), cylinder (diameter 1, height 2, along y), capsule (diameter 1,
// height 2). The shared ones are built once per process.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace kelvora {

struct MeshBox {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

class Mesh {
 public:
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;

  Mesh();
  uint64_t id() const { return id_; }
  // Bumped by markChanged; the renderer re-uploads when it differs from its copy.
  uint64_t version() const { return version_; }
  void markChanged() { ++version_; }

  size_t triangleCount() const { return indices.size() / 3; }
  // Model-space bounds (min, max); both zero for an empty mesh.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
  // Appends another mesh's triangles, moved by `transform`.
  void append(const Mesh& other, const glm::mat4& transform);

  static std::shared_ptr<const Mesh> cube();
  static std::shared_ptr<const Mesh> sphere();
  static std::shared_ptr<const Mesh> plane();
  static std::shared_ptr<const Mesh> cylinder();
  static std::shared_ptr<const Mesh> capsule();

  // New meshes (not shared): an axis-aligned box, one mesh of many boxes (one draw for a whole
  // row of blocks), and the primitives at a chosen detail.
  static std::shared_ptr<Mesh> makeBox(const MeshBox& box);
  static std::shared_ptr<Mesh> makeBoxes(const std::vector<MeshBox>& boxes);
  static std::shared_ptr<Mesh> makeSphere(int rings, int segments);
  static std::shared_ptr<Mesh> makeCylinder(int segments);
  static std::shared_ptr<Mesh> makeCapsule(int rings, int segments);
  static std::shared_ptr<Mesh> makePlane(int divisions);

 private:
  uint64_t id_;
  uint64_t version_ = 0;
};

}  // namespace kelvora
