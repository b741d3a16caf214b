#pragma once
// Slab meshes for the track's floor pieces and rails: a box with rounded edges and corners, as
// Mesh::makeRoundedBox shapes it, cut only along z (every `span` world units, so a long piece
// bends smoothly with the curved world; across it a cut would add triangles and no shape), and
// without its underside where that lies on or under the track and never faces the camera.
#include <memory>

#include <glm/glm.hpp>

namespace kelvora {
class Mesh;
}

namespace kelvora::content {

struct SlabShape {
  glm::vec3 size{1.0f};  // world units, centred on the origin
  float radius = 0;      // of the rounded edges, clamped to half the smallest side; 0: a plain box
                         // (still cut along z)
  int steps = 1;         // segments per half of a rounded edge (a quarter turn takes two halves)
  float span = 3.0f;     // longest flat stretch along z; 0: uncut
  bool underside = false;
};

std::shared_ptr<Mesh> makeSlab(const SlabShape& shape);

}  // namespace kelvora::content
