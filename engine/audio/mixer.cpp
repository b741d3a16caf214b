/*
 * Sums the attached sources into one stereo buffer. A used slot has an owning pointer for the main
 * thread and a raw atomic one that mix() reads between the fence's enter() and leave(). detach()
 * clears the raw one before retiring the owner, so the source outlives a mix that already loaded
 * it. update() needs regular calls to free what is still held back and to trim clips kept in
 * files.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cstdlib>

namespace kelvora {

Mixer::Mixer() : fence_(std::make_shared<MixFence>()) {}

Mixer::~Mixer() {
  // No device feeds from a dying mixer, so its sources are free to join another one.
  for (int i = 0; i < kMaxSources; ++i) {
    slots_[i].store(nullptr, std::memory_order_seq_cst);
    if (owners_[i]) owners_[i]->fence_.reset();
  }
}

bool Mixer::attach(std::shared_ptr<AudioSource> source) {
  if (!source) return false;
  if (source->fence_ && source->fence_ != fence_) return false;
  int free = -1;
  // The scan covers the whole table before a free slot is taken, since the source may already sit
  // in a later one.
  for (int i = 0; i < kMaxSources; ++i) {
    if (owners_[i] == source) return true;
    if (!owners_[i] && free < 0) free = i;
  }
  if (free < 0) return false;
  source->fence_ = fence_;
  slots_[free].store(source.get(), std::memory_order_seq_cst);
  owners_[free] = std::move(source);
  return true;
}

std::shared_ptr<AudioSource> Mixer::createSource() {
  auto source = std::make_shared<AudioSource>();
  return attach(source) ? source : nullptr;
}

void Mixer::detach(const std::shared_ptr<AudioSource>& source) {
  for (int i = 0; i < kMaxSources; ++i) {
    if (owners_[i] && owners_[i] == source) {
      slots_[i].store(nullptr, std::memory_order_seq_cst);
      fence_->retire(std::move(owners_[i]));
      owners_[i].reset();
      return;
    }
  }
}

int Mixer::sourceCount() const {
  return static_cast<int>(std::count_if(owners_.begin(), owners_.end(),
                                        [](const auto& owner) { return owner != nullptr; }));
}

void Mixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  // Cleared first because mixInto() adds to the buffer.
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  fence_->enter();
  for (auto& slot : slots_) {
    if (AudioSource* source = slot.load(std::memory_order_seq_cst)) source->mixInto(out, frames);
  }
  fence_->leave();
  // Clamping waits for the full sum: sources at 0.75 and -0.5 give 0.25, while 0.75 twice is cut
  // to 1.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::advance(int frames) {
  if (frames <= 0) return;
  scratch_.resize(static_cast<size_t>(frames) * 2);
  mix(scratch_.data(), frames);
}

void Mixer::update() {
  fence_->collect();
  keepPlayedFramesOnly();
}

void Mixer::keepPlayedFramesOnly() {
  constexpr int64_t kEvery = kSampleRate / 2;  // frames a play head moves between two trims
  for (int i = 0; i < kMaxSources; ++i) {
    const AudioSource* source = owners_[i].get();
    if (!source || !source->clip_ || !source->clip_->inFile()) continue;
    const int64_t frame = source->head_.load().frame();
    // With the last trim at frame 44100, the next comes at 66150 and asks for 44100 to 198450; the
    // absolute difference also catches a jump backwards.
    if (std::llabs(frame - keptAt_[i]) < kEvery) continue;
    keptAt_[i] = frame;
    source->clip_->keepResident(frame - kKeptBehind, frame + kKeptAhead);
  }
}

}  // namespace kelvora
