#pragma once
// What a tile part gets besides its transform: its collider (solid floor or trigger volume)
// and, when drawn, its mesh (tile_meshes.h) and shared material.
namespace kelvora {
class Engine;
class Object;
}

namespace kelvora::content {

struct TileBox;
void addTilePart(Engine& engine, Object& part, const TileBox& box);

}  // namespace kelvora::content
