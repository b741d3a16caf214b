// Fuzz target: the tile template reader (loadTileTemplate: the JSON with line numbers, the
// checks of cubes, hurdles, cues and narrow stretches, the expansion into boxes). Any file
// either expands into finite boxes on the track or is refused with a TileTemplateError.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tiles/tile_template.h"
#include "fuzz/fuzz_check.h"

using namespace kelvora;

namespace {
const std::filesystem::path& scratchFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kelvora-fuzz-tile-" + std::to_string(::getpid()) + ".json");
  return file;
}
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    const content::TileTemplateData tile = content::loadTileTemplate(scratchFile());
    fuzz::require(std::isfinite(tile.length) && tile.length > 0, "a tile has a positive length");
    for (const auto& box : tile.boxes) {
      fuzz::require(finite(box.center) && finite(box.size), "a box is finite");
      fuzz::require(box.size.x >= 0 && box.size.y >= 0 && box.size.z >= 0, "a box has no negative side");
    }
  } catch (const content::TileTemplateError& e) {
    fuzz::require(std::string(e.what()).find(':') != std::string::npos, "a tile error names its file");
  }
  return 0;
}
