#pragma once
// AudioClip: a named block of interleaved 16-bit PCM whose length is fixed when it is made
// (a full scale of ±kFullScale; half the memory of float samples, and what the render cache
// stores, so a song sounds the same rendered or loaded).
// Its samples may arrive later, front to back, from a background renderer: the writer
// fills frames and publishes how many are ready (release); readers, the audio thread
// included, see only frames below framesReady() (acquire). The sample buffer is
// allocated once, on the writer's first request, and never moves afterwards, so a
// clip of a long song costs no memory until something renders it.
// A clip may instead keep its samples in a file (a render cache entry, mapped): then only the
// pages being read or written are in memory, and keepResident() lets the rest go.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mapped_file.h"

namespace kelvora {

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr float kFullScale = 32767.0f;  // the sample value of 1.0

  // A float sample (1.0 full scale) as stored: clamped to ±1, rounded to the nearest step.
  static int16_t toSample(float value);

  // A clip of `frames` frames with no samples yet (frames not ready read as silence).
  AudioClip(std::string name, int64_t frames, int sampleRate = kDefaultSampleRate,
            int channels = 2);
  // A clip of `seconds` (rounded to the nearest frame) with no samples yet.
  static std::shared_ptr<AudioClip> withLength(std::string name, double seconds,
                                               int sampleRate = kDefaultSampleRate,
                                               int channels = 2);
  // A complete clip holding `samples` (interleaved, 1.0 full scale; size must be a multiple of
  // channels).
  static std::shared_ptr<AudioClip> fromSamples(std::string name, const std::vector<float>& samples,
                                                int sampleRate = kDefaultSampleRate,
                                                int channels = 2);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Bytes of heap sample buffers held by every clip alive now (for memory reports and soaks;
  // clips kept in files are not counted).
  static int64_t bytesInMemory();

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int64_t frameCount() const { return frames_; }
  double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }

  // Frames a reader may pass over. Acquire: samples below framesWritten() are visible.
  int64_t framesReady() const { return ready_.load(std::memory_order_acquire); }
  // Frames that hold written samples (≤ framesReady): a clip finished early reads as silence
  // from here to its end, without its buffer being cleared.
  int64_t framesWritten() const { return written_.load(std::memory_order_acquire); }
  bool complete() const { return framesReady() >= frames_; }
  // The interleaved samples, or null while nothing has been written (a finished clip
  // with no buffer is all silence). Only the first framesWritten() * channels() values
  // are meaningful to a reader.
  const int16_t* samples() const { return data_.load(std::memory_order_acquire); }
  // Sample `index` (interleaved) as a float, 1.0 full scale. Only for written frames.
  float sampleAt(int64_t index) const { return samples()[index] * (1.0f / kFullScale); }

  // Writer side (one writer at a time). The buffer is made on first request; frames are
  // the writer's to fill before it publishes them.
  int16_t* writableSamples();
  // Stores `frames` float frames (1.0 full scale) from frame `first` on; not yet published.
  void writeFrames(int64_t first, const float* frames, int64_t count);
  // Publishes that the first `frames` frames are written (never moves backwards).
  void publish(int64_t frames);
  // Marks every frame ready; frames not yet published read as silence. The buffer is not
  // touched (clearing tens of megabytes of a cancelled song would stall whoever cancels).
  // Used when a render fails or is cancelled, so a playing source reaches the end instead of
  // waiting.
  void finish();

  // Keeps the samples in `file` from byte `offset` on (interleaved 16-bit, the clip's whole
  // length) instead of the heap. Only before anything is written; false (the clip unchanged)
  // when a buffer is already there or the file is too short.
  bool useFile(std::unique_ptr<MappedFile> file, size_t offset);
  bool inFile() const { return file_.load(std::memory_order_acquire) != nullptr; }
  // A clip kept in a file gives back the memory of every frame outside [from, to) and reads
  // ahead the frames inside (the frames stay readable: they come back from the file when
  // touched). Nothing for a clip in the heap. Any thread; no allocation.
  void keepResident(int64_t from, int64_t to) const;

 private:
  std::string name_;
  int64_t frames_;
  int sampleRate_;
  int channels_;
  std::unique_ptr<int16_t[]> owner_;
  std::unique_ptr<MappedFile> fileOwner_;
  std::atomic<const MappedFile*> file_{nullptr};
  size_t fileOffset_ = 0;        // bytes of the file before the first sample
  int64_t givenBackUpTo_ = 0;    // writer side: frames published when written pages were last let go
  std::atomic<int16_t*> data_{nullptr};
  std::atomic<int64_t> ready_{0};
  std::atomic<int64_t> written_{0};
  static std::atomic<int64_t> bytesInMemory_;
};

}  // namespace kelvora
