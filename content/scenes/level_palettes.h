#pragma once
// The looks of the level scenes: one row per scene ("Song Stage", "Level 1" to "Level 15") of
// colours and choices: sky, light, track, edge glow, cubes, hurdles, lamps, the ground far
// below, the props along the track, what stands on the horizon, and whether it snows. The
// level builder reads it for the shared materials, the camera's sky and the light; the tile
// scenery and the backdrop read it for what stands beside the track.
//
// Colour themes (ChangeColor) still recolour the shared materials during a run; a row gives
// their starting colours. Start reading at levelLook; the table is level_palettes.cpp.
#include <string_view>

#include "engine/core/color.h"

namespace kelvora::content {

// Props along the track, built from primitives (level_props.cpp).
enum class Prop {
  Tower,        // a block of flats with lit windows
  Pylon,        // a slim neon pillar with rings
  Speaker,      // a stack of loudspeakers
  Cactus,
  Mesa,         // a flat-topped rock
  Palm,
  Buoy,         // a floating buoy with a lamp
  DiscoBall,    // a mirror ball on a pole
  Equalizer,    // a column of glowing bars
  Rock,
  LavaCrystal,  // a glowing shard in the rock
  Pine,         // a snowy fir
  Gift,         // a wrapped present
  CandyCane,
  LampPost,     // a street lamp with a warm light
  IceCrystal,
  Snowman,
  JungleTree,
  Mushroom,     // a giant glowing mushroom
  Asteroid,
  Satellite,
  Lollipop,
  Gumdrop,
  BlossomTree,
  Lantern,      // a paper lantern on a post
  RoundTree,    // a round autumn tree
  Pumpkin,
  Chimney,      // a factory chimney with glowing bands
  Tank,         // a squat storage tank
  Crystal,      // a cluster of glowing crystals
};

// What stands far ahead, on the horizon.
enum class Horizon {
  Stage,          // a light rig over a stage
  Skyline,        // towers and a moon
  Sun,            // a low sun
  Moon,           // a rising moon over the water
  DiscoBall,      // a giant mirror ball
  Volcanoes,      // cones with glowing craters
  ChristmasTree,  // a lit fir with its star, between snowy hills
  Mountains,      // peaks with snow caps
  Planet,         // a ringed planet
  StripedSun,     // a banded sun over the grid
  Rainbow,
  Crystal,        // a giant crystal
  Smokestacks,    // chimneys against the glow of the works
};

// The surface far below the track.
enum class Ground { None, Plain, Water, Grid, Lava, Snow };

struct LevelLook {
  const char* scene;  // the scene it belongs to
  const char* title;  // what it shows, for notes and tests
  // Sky: the horizon (also the fog's colour), straight up, straight down.
  Color horizon, skyTop, skyBelow;
  float fog;  // world units until the distance fades into the horizon
  // The light: colour, ambient fill, rim outline.
  Color light, ambient, rim;
  // Track: its surface, the lines drawn on it and their spacing along the track (units).
  Color track, trackLines;
  float lineSpacing;
  Color edge;    // the glowing rails along both sides
  Color cube;    // before any colour theme
  Color hurdle;  // hurdles and crates; their stripes are `stripe`
  Color stripe;
  // Lamps and decorations the colour themes also drive.
  Color sideLamp, background, rotating, topLight;
  Ground ground;
  Color groundColor;
  // Props: their main, second and glowing colours; two kinds close to the track (taking
  // turns), one further out, and whether a gate spans the track once per tile.
  Color body, trim, glow;
  Prop nearA, nearB, far;
  bool gate;
  Horizon horizonKind;
  Color horizonColor;
  Color sparkle;  // sparkles, meteor, fireflies
  bool snow;
  bool stars = false;  // points of light all round, above and below the track
};

// The look of a scene by name; an unknown name gets the song stage's.
const LevelLook& levelLook(std::string_view scene);
// Every look, in build order ("Song Stage" first).
int levelLookCount();
const LevelLook& levelLookAt(int index);

}  // namespace kelvora::content
