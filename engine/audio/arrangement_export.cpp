/*
 * Exports in a fixed order: check the folder, fill a clip from the render cache or else from the
 * synth, then write the clip out as WAV. The folder comes first so that a bad path fails before
 * any rendering is done.
 */
#include "engine/audio/arrangement_export.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/render_cache.h"
#include "engine/audio/synth_renderer.h"
#include "engine/audio/wav_writer.h"

namespace kelvora {

bool exportArrangementWav(const Arrangement& arrangement, const std::string& name, const std::filesystem::path& file,
                          std::string& error, const ArrangementExportOptions& options) {
  // A bare file name has an empty parent path, which is no directory, so the working folder stands
  // in for it.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "no folder " + folder.string() + " to write " + file.filename().string() + " in";
    return false;
  }

  const std::filesystem::path soundFont =
      options.soundFont.empty() ? SynthRenderer::defaultSoundFont() : options.soundFont;
  AudioClip clip(name, SynthRenderer::framesFor(arrangement, AudioClip::kDefaultSampleRate));

  const RenderCache cache(options.useCache ? options.cacheFolder : std::filesystem::path{});
  const uint64_t key = RenderCache::keyFor(arrangement, soundFont, clip.sampleRate());
  if (!cache.load(key, clip)) {
    // A plain miss leaves the clip empty and goes on to the synth. Frames already published mean
    // the entry broke off partway, and publish cannot take them back.
    if (clip.framesReady() > 0) {
      error = "the cached render of '" + name + "' is unreadable: " + cache.fileFor(key).string();
      return false;
    }
    SynthRenderer renderer(soundFont, clip.sampleRate());
    if (!renderer.ok()) {
      error = renderer.error();
      return false;
    }
    if (renderer.render(arrangement, clip) != SynthRenderer::Result::Done) {
      error = "rendering '" + name + "' failed";
      return false;
    }
    std::string cacheError;
    cache.store(key, clip, cacheError);  // a cache that cannot be written is no reason to fail
  }
  return writeWav(file, clip, error);
}

}  // namespace kelvora
