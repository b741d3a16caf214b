#pragma once
// SongFile: a song from a file of the player's: a MIDI file (played through the SoundFont), a
// WAV file or an Ogg Vorbis file. open() tells the format by the file's first bytes and checks
// the whole file before anything plays, so a file that is not audio, is truncated, holds no
// audio or runs too long is refused with one line saying so. The song's clip is made at once
// with its length known (44100 Hz, mono or stereo) and filled by a background thread, which
// decodes or renders far faster than it plays; the SongFile stops and joins it when it goes.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_reader.h"

namespace kelvora {

// "cannot play <file>: <what is wrong>".
class SongFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SongFileOptions {
  double maxSeconds = 0;              // longer songs are refused; 0: any length
  std::filesystem::path soundFont;    // for MIDI files; empty: SynthRenderer::defaultSoundFont()
  int sampleRate = AudioClip::kDefaultSampleRate;
};

class SongFile {
 public:
  enum class Format { Wav, OggVorbis, Midi };

  // Throws SongFileError for a file that cannot be played.
  static std::unique_ptr<SongFile> open(const std::filesystem::path& file, const SongFileOptions& options = {});
  ~SongFile();
  SongFile(const SongFile&) = delete;
  SongFile& operator=(const SongFile&) = delete;

  Format format() const { return format_; }
  // Seconds the song plays: the audio's length; a MIDI file's to its last track's end.
  double lengthSeconds() const { return lengthSeconds_; }
  // 64-bit FNV-1a of the file's bytes as 16 hexadecimal digits: the same file, the same text.
  const std::string& contentHash() const { return hash_; }
  // Named after the file; its frames become ready front to back.
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // False on time-out.
  bool waitUntilComplete(std::chrono::milliseconds timeout) const;

 private:
  SongFile() = default;
  void fill(const std::filesystem::path& file, const SongFileOptions& options);

  Format format_ = Format::Wav;
  double lengthSeconds_ = 0;
  int inputRate_ = 0;
  std::string hash_;
  std::shared_ptr<AudioClip> clip_;
  WavLayout wav_;                  // a WAV file's layout
  std::vector<uint8_t> midiBytes_;  // a MIDI file's bytes
  std::atomic<bool> cancel_{false};
  std::thread filler_;
};

}  // namespace kelvora
