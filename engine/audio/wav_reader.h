#pragma once
// Reading WAV files: integer PCM of 8, 16, 24 or 32 bits and float PCM of 32 or 64 bits, in
// plain or extensible headers, with any channel count and sample rate. The header is checked
// whole before anything is decoded: a file cut short inside its header or its audio data
// is an error then, not a song that goes quiet halfway.
#include <cstdint>
#include <istream>

#include "engine/audio/audio_file.h"

namespace kelvora {

struct WavLayout {
  AudioFileInfo info;
  bool isFloat = false;
  int bitsPerSample = 0;
  int blockAlign = 0;        // bytes a frame
  uint64_t dataOffset = 0;   // where the first frame starts
};

// Reads the chunks up to the audio data of a file of `fileSize` bytes. Throws AudioFileError
// for a file that is not a WAV file, uses a coding not read here, is truncated or holds no frames.
WavLayout readWavLayout(std::istream& in, uint64_t fileSize);

// Streams the frames to `sink` in blocks, from the data offset on; false when reading failed
// or the sink stopped it.
bool decodeWav(std::istream& in, const WavLayout& layout, const FrameSink& sink);

}  // namespace kelvora
