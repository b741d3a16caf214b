#pragma once
// The meshes the visible tile parts are drawn with, by the part's material: rounded cubes,
// bevelled hurdle bars, slabs of track with softened sides and round rails along its edges.
// A part's object is scaled to its box (its collider scales with it), so each mesh is built in
// the part's unit space: the bevels keep their size in world units whatever the box's shape.
// Meshes are shared between every part of the same material and size.
#include <memory>

namespace kelvora {
class Mesh;
}

namespace kelvora::content {

struct TileBox;
std::shared_ptr<const Mesh> tilePartMesh(const TileBox& box);

}  // namespace kelvora::content
