// Fuzz target: the song catalogue reader (parseSongCatalogue). Any text either reads as songs
// that satisfy the catalogue's checks or is refused with a SongCatalogueError.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/music/song_catalogue.h"
#include "fuzz/fuzz_check.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto songs = parseSongCatalogue(text, "songs.json");
    for (size_t i = 0; i < songs.size(); ++i) {
      const SongInfo& s = songs[i];
      fuzz::require(std::isfinite(s.bpm) && s.bpm > 0, "a song's tempo is a positive number");
      fuzz::require(std::isfinite(s.lengthSeconds) && s.lengthSeconds > 0, "a song's length is a positive number");
      fuzz::require(s.price >= 0, "a price is not negative");
    }
  } catch (const SongCatalogueError&) {
  }
  return 0;
}
