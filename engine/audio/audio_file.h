#pragma once
// What the audio file readers share (wav_reader.h, ogg_vorbis_reader.h, midi_file.h): the
// shape of a file's audio, the sink decoded frames go to, and the error a reader throws for a
// file it cannot play. Start reading at song_file.h, which picks the reader.
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace kelvora {

struct AudioFileInfo {
  int sampleRate = 0;  // frames a second
  int channels = 0;
  int64_t frames = 0;
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

// Takes `frames` interleaved frames of `channels` channels, -1..1; false stops the decoding.
using FrameSink = std::function<bool(const float* samples, int64_t frames, int channels)>;

// What is wrong with a file, in a few words that follow its name ("it is truncated (...)").
class AudioFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelvora
