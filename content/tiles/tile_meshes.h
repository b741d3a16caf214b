#pragma once
// The meshes the visible tile parts are drawn with, by the part's material: rounded cubes,
// bevelled hurdle bars, slabs of track with softened sides and square glowing rails along its
// edges; the bars, slabs and rails cut along the track and open underneath (slab_mesh.h).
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
// The same part for far away (MeshRenderer::lowDetail): one bevel step instead of two, cut
// along the track as the full one is so it bends the same; null where the full mesh is
// already as plain.
std::shared_ptr<const Mesh> tilePartLowMesh(const TileBox& box);
// World units ahead of the camera beyond which the low-detail part is drawn: its bevels are
// four or five pixels wide there, which one step rounds to within half a pixel.
inline constexpr float kTilePartLowDetailBeyond = 30.0f;

}  // namespace kelvora::content
