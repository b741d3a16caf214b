#pragma once
// The shared materials of the level scenes: a dark track with neon edges, saturated cubes,
// glowing hurdles. Colour themes recolour these same materials during a level.
namespace kelvora {
class MaterialLibrary;
}

namespace kelvora::content {

void addLevelMaterials(MaterialLibrary& library);

}  // namespace kelvora::content
