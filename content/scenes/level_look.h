#pragma once
// The shared materials of the level scenes, in a level's look (level_palettes.h): the track
// with its lines, glowing rails, shaded cubes, hurdles with lit tops and stripes, the lamps the
// colour themes drive. Their glow follows their colour ("_Glow"), so whatever colour a theme
// sets shows as that colour instead of being washed out by a fixed emission.
//
// Every level scene sets them again when it is built; its colour theme recolours from there.
namespace kelvora {
class MaterialLibrary;
}

namespace kelvora::content {

struct LevelLook;

// The look of the song stage.
void addLevelMaterials(MaterialLibrary& library);
void addLevelMaterials(MaterialLibrary& library, const LevelLook& look);

}  // namespace kelvora::content
