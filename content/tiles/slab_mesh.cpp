/*
 * Passes a SlabShape to Mesh::makeRoundedBox, centred on the origin and cut along z only.
 */
#include "content/tiles/slab_mesh.h"

#include "engine/render/mesh.h"

namespace kelvora::content {

std::shared_ptr<Mesh> makeSlab(const SlabShape& s) {
  return Mesh::makeRoundedBox({glm::vec3(0.0f), s.size}, s.radius, s.steps, {glm::vec3(0.0f, 0.0f, s.span), s.underside});
}

}  // namespace kelvora::content
