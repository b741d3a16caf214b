#pragma once
// Reading Ogg Vorbis files with libvorbisfile. Before decoding, the file's pages are walked
// from first to last: a page that runs past the end of the file, or a last page without the
// end-of-stream mark, means the file was cut short.
#include <filesystem>

#include "engine/audio/audio_file.h"

namespace kelvora {

// Throws AudioFileError for a file that is not Ogg Vorbis, is damaged or truncated, or holds
// no samples.
AudioFileInfo readOggVorbisInfo(const std::filesystem::path& file);

// Streams every sample to `sink` in blocks; false when decoding failed or the sink stopped it.
bool decodeOggVorbis(const std::filesystem::path& file, const FrameSink& sink);

}  // namespace kelvora
