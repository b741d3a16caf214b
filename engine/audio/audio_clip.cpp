#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelvora {

AudioClip::AudioClip(std::string name, int64_t frames, int sampleRate, int channels)
    : name_(std::move(name)), frames_(std::max<int64_t>(frames, 0)), sampleRate_(sampleRate),
      channels_(channels) {
  if (sampleRate <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
  if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip: 1 or 2 channels");
}

std::atomic<int64_t> AudioClip::bytesInMemory_{0};

AudioClip::~AudioClip() {
  if (owner_) bytesInMemory_ -= static_cast<int64_t>(std::max<int64_t>(frames_, 1) * channels_ * sizeof(int16_t));
}

int64_t AudioClip::bytesInMemory() { return bytesInMemory_.load(); }

std::shared_ptr<AudioClip> AudioClip::withLength(std::string name, double seconds, int sampleRate,
                                                 int channels) {
  const auto frames = static_cast<int64_t>(std::llround(std::max(seconds, 0.0) * sampleRate));
  return std::make_shared<AudioClip>(std::move(name), frames, sampleRate, channels);
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name,
                                                  const std::vector<float>& samples,
                                                  int sampleRate, int channels) {
  if (channels <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
    throw std::invalid_argument("AudioClip: sample count is not a multiple of the channels");
  auto clip = std::make_shared<AudioClip>(std::move(name),
                                          static_cast<int64_t>(samples.size()) / channels,
                                          sampleRate, channels);
  if (!samples.empty()) clip->writeFrames(0, samples.data(), clip->frameCount());
  clip->publish(clip->frameCount());
  return clip;
}

int16_t AudioClip::toSample(float value) {
  return static_cast<int16_t>(std::lrint(std::clamp(value, -1.0f, 1.0f) * kFullScale));
}

int16_t* AudioClip::writableSamples() {
  int16_t* data = data_.load(std::memory_order_acquire);
  if (data) return data;
  // Not zero-filled: a song's buffer is tens of megabytes and touching it all would hold
  // up the first block. Readers never look past framesWritten().
  const auto count = static_cast<size_t>(std::max<int64_t>(frames_, 1)) * channels_;
  owner_ = std::make_unique_for_overwrite<int16_t[]>(count);
  bytesInMemory_ += static_cast<int64_t>(count * sizeof(int16_t));
  data_.store(owner_.get(), std::memory_order_release);
  return owner_.get();
}

void AudioClip::writeFrames(int64_t first, const float* frames, int64_t count) {
  count = std::min(count, frames_ - first);
  if (first < 0 || count <= 0) return;
  int16_t* out = writableSamples() + first * channels_;
  for (int64_t i = 0; i < count * channels_; ++i) out[i] = toSample(frames[i]);
}

namespace {
// Raises `counter` to `frames` (never lowers it), releasing what was written before.
void raise(std::atomic<int64_t>& counter, int64_t frames) {
  int64_t current = counter.load(std::memory_order_relaxed);
  while (frames > current &&
         !counter.compare_exchange_weak(current, frames, std::memory_order_release, std::memory_order_relaxed)) {
  }
}
}  // namespace

void AudioClip::publish(int64_t frames) {
  frames = std::clamp<int64_t>(frames, 0, frames_);
  // Written first: a reader that sees a frame ready sees whether it was written.
  raise(written_, frames);
  raise(ready_, frames);
  // A renderer writing into a file lets its written pages go as it moves on (they are in the
  // file now; a source playing them reads them back), so a render costs no memory of its own.
  constexpr int64_t kGiveBackEvery = 65536;  // frames (256 kB of stereo)
  if (const MappedFile* file = file_.load(std::memory_order_relaxed);
      file && file->writable() && frames - givenBackUpTo_ >= kGiveBackEvery) {
    givenBackUpTo_ = frames;
    keepResident(frames, frames);
  }
}

void AudioClip::finish() { raise(ready_, frames_); }

bool AudioClip::useFile(std::unique_ptr<MappedFile> file, size_t offset) {
  const auto bytes = static_cast<size_t>(frames_) * channels_ * sizeof(int16_t);
  if (!file || data_.load(std::memory_order_acquire) || offset % alignof(int16_t) != 0 ||
      file->size() < offset + bytes)
    return false;
  fileOffset_ = offset;
  auto* samples = reinterpret_cast<int16_t*>(file->bytes() + offset);
  fileOwner_ = std::move(file);
  file_.store(fileOwner_.get(), std::memory_order_release);
  data_.store(samples, std::memory_order_release);
  return true;
}

void AudioClip::keepResident(int64_t from, int64_t to) const {
  const MappedFile* file = file_.load(std::memory_order_acquire);
  if (!file) return;
  const auto byteAt = [&](int64_t frame) {
    return fileOffset_ + static_cast<size_t>(std::clamp<int64_t>(frame, 0, frames_)) * channels_ * sizeof(int16_t);
  };
  file->keepOnly(byteAt(from), byteAt(std::max(from, to)));
}

}  // namespace kelvora
