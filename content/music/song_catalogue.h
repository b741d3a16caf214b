#pragma once
// The song catalogue: the game's 30 songs as listed in content/songs.json (title, menu
// tag, tempo, length, composition seed, diamond price), read and checked here.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct SongInfo {
  int index = 0;
  std::string title;
  std::string tag;  // one of kSongTags
  double bpm = 120.0;
  double lengthSeconds = 120.0;
  uint32_t seed = 0;
  int price = 0;      // in diamonds; only "Popular" songs have one
  std::string carol;  // "christmas" songs: the carol arranged (a CarolBook name)
};

// The menu tags, exactly as the menus filter on them.
inline constexpr std::string_view kSongTags[] = {"Popular", "Pop", "EDM", "Rock", "christmas"};

class SongCatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks a catalogue file. Throws SongCatalogueError naming the file, the
// song and the fault.
std::vector<SongInfo> loadSongCatalogue(const std::filesystem::path& file);
// The same from JSON text; `origin` names it in errors.
std::vector<SongInfo> parseSongCatalogue(std::string_view json, const std::string& origin);
// songs.json of the data folder (content/data_folder.h).
std::filesystem::path defaultSongCataloguePath();

}  // namespace kelvora
