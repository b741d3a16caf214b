#pragma once
// Mesh: triangles in model space (positions, normals, uvs, 32-bit indices), shared by
// reference between renderers. The renderer uploads a mesh to the GPU the first time it draws
// it and keeps the upload until the mesh is gone; after editing a mesh's arrays, call
// markChanged() so the next frame uploads again.
//
// Primitives are unit sized and centred on the origin: cube (1x1x1), sphere (diameter 1),
// plane (1x1 in x/z, facing +y), cylinder (diameter 1, height 2, along y), capsule (diameter 1,
// height 2), rounded cube (1x1x1 with bevelled edges), cone (base diameter 1, height 2, along
// y, apex up). The shared ones are built once per process.
//
// Rounded shapes have smooth normals (one per vertex, along the surface's own normal), so the
// light rolls over their edges; every face of a box, rounded or not, spans uv 0..1.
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
  static std::shared_ptr<const Mesh> roundedCube();
  static std::shared_ptr<const Mesh> cone();

  // New meshes (not shared): an axis-aligned box, one mesh of many boxes (one draw for a whole
  // row of blocks), and the primitives at a chosen detail.
  static std::shared_ptr<Mesh> makeBox(const MeshBox& box);
  static std::shared_ptr<Mesh> makeBoxes(const std::vector<MeshBox>& boxes);
  static std::shared_ptr<Mesh> makeSphere(int rings, int segments);
  static std::shared_ptr<Mesh> makeCylinder(int segments);
  static std::shared_ptr<Mesh> makeCapsule(int rings, int segments);
  static std::shared_ptr<Mesh> makePlane(int divisions);
  // A box whose edges and corners are rounded with `radius` (clamped to half the smallest
  // side; 0 gives the plain box), `bevelSteps` segments per half of each rounded edge. With a
  // `maxSpan` above 0 the flat parts are cut into pieces no longer than that (world units), so
  // a long slab bends smoothly where vertices are moved (the curved world).
  static std::shared_ptr<Mesh> makeRoundedBox(const MeshBox& box, float radius, int bevelSteps = 2,
                                              float maxSpan = 0);
  // The same with its cuts chosen per axis: flat stretches no longer than `maxSpan` along each
  // axis (0: uncut), and the underside (the -y face) left out where nothing ever sees it. A
  // radius of 0 (or no steps) gives flat faces, cut all the same.
  struct RoundedBoxCut {
    glm::vec3 maxSpan{0.0f};
    bool underside = true;
  };
  static std::shared_ptr<Mesh> makeRoundedBox(const MeshBox& box, float radius, int bevelSteps,
                                              const RoundedBoxCut& cut);
  // Along y, height 2: base diameter 1 at y = -1, top diameter `topDiameter` at y = +1 (0 for
  // a cone, 1 for a cylinder).
  static std::shared_ptr<Mesh> makeFrustum(float topDiameter, int segments);
  // A ring lying in x/z: outer diameter 1, its tube `tube` thick (diameter, 0..0.5).
  static std::shared_ptr<Mesh> makeTorus(float tube, int rings, int segments);

 private:
  uint64_t id_;
  uint64_t version_ = 0;
};

}  // namespace kelvora
