#pragma once
// Tile templates: the track segments a level is built from, one JSON file each in
// tiles/ of the data folder (tile_00.json is the plain segment; content/data_folder.h). A file lists what stands on the
// segment; the loader expands it into floor pieces and tagged trigger volumes:
//   "cubes":   {"x", "z"}            a cube to break ("Obstacle"), with a "Combo_1" volume
//                                    the size of the cube and a full-width "Missed" strip
//                                    behind it that goes with the cube when it breaks
//   "hurdles": {"from", "to", "z"}   a bar across x in [from, to] that stops the run ("Stop")
//   "cues":    {"tag", "z"}          a full-width kick or punch cue ("Anim_Kick", ..., "Punch_1")
//   "narrow":  {"from", "to", "left", "right"}  between z from..to the floor only spans
//                                    x in [left, right]; beyond it the runner falls off
//                                    ("FallingSide" on the left, "FallingSideRight" on the right)
// Units: world units; x across the track (+x right), z along it from 0 to `length`.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/wiring_error.h"

namespace kelvora::content {

inline constexpr float kTrackHalfWidth = 2.5f;   // the floor spans x in [-2.5, 2.5]
inline constexpr float kRunnerRadius = 0.3f;     // the runner's capsule, for fair margins

struct TileBox {
  std::string name;
  std::string tag;       // "Tile" for floor pieces, the trigger tag for volumes
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  bool trigger = false;  // a volume the runner passes through
  bool visible = true;   // drawn (floor, cubes, hurdles); volumes are not
  std::string material;  // "Track", "Edge", "Cube", "Hurdle"; empty for volumes
  int parent = -1;       // index of an earlier box this one hangs under (switched off with
                         // it); -1: the tile's root. `center` and `size` stay in tile space.
};

struct TileTemplateData {
  std::string name;
  std::string about;
  float length = 30.0f;
  std::vector<TileBox> boxes;  // in a stable order: floor, edges, hurdles, cubes, volumes
};

// A tile template that cannot be read, parsed or expanded: "file:line: what". A level cannot
// be built without its track, so the scene build fails with it.
class TileTemplateError : public WiringError {
 public:
  using WiringError::WiringError;
};

// Reads and expands one file; throws TileTemplateError naming the file, the line and the fault.
TileTemplateData loadTileTemplate(const std::filesystem::path& file);
// Every tile_NN.json of a folder in index order; the default folder is defaultTileFolder().
std::vector<TileTemplateData> loadTileTemplates(const std::filesystem::path& folder = {});
// tiles/ of the data folder (content/data_folder.h).
std::filesystem::path defaultTileFolder();

// A template that builds the tile as an object tree: a root named after the tile, tagged
// "Tile", with one child per box. Colliders and meshes are added where the engine has them.
Template makeTileTemplate(const TileTemplateData& data);

}  // namespace kelvora::content
