#include "content/music/song_export.h"

#include "content/music/composer.h"
#include "engine/audio/render_cache.h"
#include "content/music/song_catalogue.h"
#include "engine/audio/synth_renderer.h"
#include "engine/audio/wav_writer.h"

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
    error = e.what();
    return false;
  }
  if (index < 0 || index >= static_cast<int>(songs.size())) {
    error = "no song " + std::to_string(index) + " (the catalogue has songs 0.." +
            std::to_string(songs.size() - 1) + ")";
    return false;
  }
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "no folder " + folder.string() + " to write " + file.filename().string() + " in";
    return false;
  }

  const SongInfo& song = songs[index];
  const Arrangement arrangement = Composer::compose(song);
  const std::filesystem::path soundFont =
      options.soundFont.empty() ? SynthRenderer::defaultSoundFont() : options.soundFont;
  AudioClip clip(song.title, SynthRenderer::framesFor(arrangement, AudioClip::kDefaultSampleRate));

  const RenderCache cache(options.cacheFolder);
  const uint64_t key = RenderCache::keyFor(arrangement, soundFont, clip.sampleRate());
  if (!options.useCache || !cache.load(key, clip)) {
    if (clip.framesReady() > 0) {
      error = "the cached render of '" + song.title + "' is unreadable: " + cache.fileFor(key).string();
      return false;
    }
    SynthRenderer renderer(soundFont, clip.sampleRate());
    if (!renderer.ok()) {
      error = renderer.error();
      return false;
    }
    if (renderer.render(arrangement, clip) != SynthRenderer::Result::Done) {
      error = "rendering '" + song.title + "' failed";
      return false;
    }
    std::string cacheError;
    if (options.useCache) cache.store(key, clip, cacheError);  // a cache that cannot be written is no reason to fail
  }
  return writeWav(file, clip, error);
}

}  // namespace kelvora
