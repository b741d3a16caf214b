#pragma once
// What a tile part gets besides its position: its scale (the box's size, relative to its
// parent box for a child), its collider (solid floor or trigger volume) and, when drawn, its
// mesh (tile_meshes.h) and shared material.
#include <glm/glm.hpp>

namespace kelvora {
class Engine;
class Object;
}

namespace kelvora::content {

struct TileBox;
void addTilePart(Engine& engine, Object& part, const TileBox& box, glm::vec3 localScale);

}  // namespace kelvora::content
