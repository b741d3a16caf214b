#pragma once
// Exporting a catalogue song as a WAV file from the command line
// (kelvora --export-song INDEX FILE.wav): picks the song, composes it and hands the
// arrangement to exportArrangementWav.
#include <filesystem>
#include <string>

namespace kelvora {

struct SongExportOptions {
  std::filesystem::path catalogue;    // empty: defaultSongCataloguePath()
  std::filesystem::path soundFont;    // empty: SynthRenderer::defaultSoundFont()
  std::filesystem::path cacheFolder;  // empty: no render cache
  bool useCache = true;               // take a cached render when there is one, store a new one
};

// Renders song `index` synchronously (or takes it from the render cache) and writes it
// as 16-bit stereo WAV. False with `error` set on a bad index, catalogue, SoundFont or file.
bool exportSongWav(int index, const std::filesystem::path& file, std::string& error);
bool exportSongWav(int index, const std::filesystem::path& file, std::string& error,
                   const SongExportOptions& options);

}  // namespace kelvora
