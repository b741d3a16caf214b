#pragma once
// Mixer: the set of live audio sources and the sum of their output. mix() runs on the
// audio device's callback thread (or on the main thread for offline and headless runs):
// it never allocates and never takes a lock. Sources join and leave on the main thread
// through a fixed table of atomic slots; a source taken off, like a clip taken off a
// source, is kept alive by the mixer's MixFence until no running mix can still use it.
//
// Clips are played at the mixer's rate without resampling; every clip the game makes is
// 44100 Hz. The output is interleaved float stereo, clamped to [-1, 1].
// A source's clip kept in a file stays in memory only around its play head (update()).
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/mix_fence.h"

namespace kelvora {

class Mixer {
 public:
  static constexpr int kMaxSources = 64;
  static constexpr int kSampleRate = 44100;

  Mixer();
  // Close any AudioDevice feeding from this mixer before the mixer goes.
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Main thread. A source belongs to one mixer; false when it belongs to another or
  // every slot is taken. Attaching twice is harmless.
  bool attach(std::shared_ptr<AudioSource> source);
  // A new source, already attached (null when every slot is taken).
  std::shared_ptr<AudioSource> createSource();
  void detach(const std::shared_ptr<AudioSource>& source);
  int sourceCount() const;

  // Audio thread or offline: writes `frames` stereo frames to `out` (overwrites it).
  void mix(float* out, int frames);
  // Offline: mixes `frames` frames into an internal buffer and drops them, moving every
  // source on as if a device had played them (the headless loop calls this each frame
  // with 735 frames for 1/60 s).
  void advance(int frames);
  // Main thread, once a frame: frees clips and sources the audio thread has let go, and lets
  // each clip kept in a file hold in memory only the frames around its source's play head.
  void update();

  static constexpr int64_t kKeptBehind = kSampleRate / 2;  // frames kept before a play head
  static constexpr int64_t kKeptAhead = 3 * kSampleRate;   // frames read ahead of it

  int sampleRate() const { return kSampleRate; }
  const std::shared_ptr<MixFence>& fence() const { return fence_; }

 private:
  std::array<std::atomic<AudioSource*>, kMaxSources> slots_{};
  std::array<std::shared_ptr<AudioSource>, kMaxSources> owners_;
  void keepPlayedFramesOnly();

  std::shared_ptr<MixFence> fence_;
  std::vector<float> scratch_;
  std::array<int64_t, kMaxSources> keptAt_{};  // play head frame at each slot's last keepResident
};

}  // namespace kelvora
