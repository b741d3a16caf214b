#pragma once
// Writing one arrangement as a WAV file, synchronously: rendered through the SoundFont, or
// taken from the render cache when an entry is there (and stored in it after a render).
#include <filesystem>
#include <string>

#include "engine/audio/arrangement.h"

namespace kelvora {

struct ArrangementExportOptions {
  std::filesystem::path soundFont;    // empty: SynthRenderer::defaultSoundFont()
  std::filesystem::path cacheFolder;  // empty: no render cache
  bool useCache = true;               // take a cached render when there is one, store a new one
};

// Writes `arrangement` to `file` as 16-bit stereo WAV; `name` names it in errors. False with
// `error` set when the file's folder is missing, the SoundFont does not load, the render or
// a cached entry is broken, or the file cannot be written.
bool exportArrangementWav(const Arrangement& arrangement, const std::string& name, const std::filesystem::path& file,
                          std::string& error, const ArrangementExportOptions& options = {});

}  // namespace kelvora
