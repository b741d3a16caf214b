/*
 * Catalogue faults and bad indexes come back as false with a message before anything is composed;
 * past those checks, the result is whatever exportArrangementWav returns.
 */
#include "content/music/song_export.h"

#include "content/music/composer.h"
#include "content/music/song_catalogue.h"
#include "engine/audio/arrangement_export.h"

namespace kelvora {

bool exportSongWav(int index, const std::filesystem::path& file, std::string& error) {
  return exportSongWav(index, file, error, SongExportOptions{});
}

bool exportSongWav(int index, const std::filesystem::path& file, std::string& error,
                   const SongExportOptions& options) {
  std::vector<SongInfo> songs;
  try {
    songs = loadSongCatalogue(options.catalogue.empty() ? defaultSongCataloguePath() : options.catalogue);
  } catch (const SongCatalogueError& e) {
    // Only catalogue errors become a message here; other exceptions pass through to the caller.
    error = e.what();
    return false;
  }
  // Indexes count from 0: with 30 songs, 29 is the last accepted and 30 is refused.
  if (index < 0 || index >= static_cast<int>(songs.size())) {
    error = "no song " + std::to_string(index) + " (the catalogue has songs 0.." +
            std::to_string(songs.size() - 1) + ")";
    return false;
  }
  const SongInfo& song = songs[index];
  ArrangementExportOptions render;
  render.soundFont = options.soundFont;
  render.cacheFolder = options.cacheFolder;
  render.useCache = options.useCache;
  return exportArrangementWav(Composer::compose(song), song.title, file, error, render);
}

}  // namespace kelvora
