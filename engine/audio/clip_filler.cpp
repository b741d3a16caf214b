#include "engine/audio/clip_filler.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

float catmullRom(float a, float b, float c, float d, float t) {
  return b + 0.5f * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
}

}  // namespace

int64_t ClipFiller::clipFrames(int64_t frames, int inputRate, int clipRate) {
  return static_cast<int64_t>(std::llround(static_cast<double>(frames) * clipRate / inputRate));
}

ClipFiller::ClipFiller(AudioClip& clip, int inputRate)
    : clip_(clip), out_(clip.writableSamples()), inputRate_(inputRate), channels_(clip.channels()) {}

void ClipFiller::add(const float* samples, int64_t frames, int channels) {
  if (written_ >= clip_.frameCount()) return;
  const size_t at = window_.size();
  window_.resize(at + static_cast<size_t>(frames) * channels_);
  for (int64_t f = 0; f < frames; ++f) {
    const float* in = samples + f * channels;
    float* w = &window_[at + static_cast<size_t>(f) * channels_];
    w[0] = in[0];
    if (channels_ == 2) w[1] = channels > 1 ? in[1] : in[0];
  }
  emit(false);
}

void ClipFiller::finish() {
  emit(true);
  clip_.finish();
}

// Clip frame j stands at input position j * inputRate / clipRate, between input frames i and
// i + 1; the curve through i - 1 .. i + 2 gives its value. Until the input has ended a frame
// waits for i + 2; after that, missing neighbours repeat the last input frame.
void ClipFiller::emit(bool ended) {
  const int64_t windowFrames = static_cast<int64_t>(window_.size()) / channels_;
  const int64_t available = windowStart_ + windowFrames;  // input frames received
  if (available == 0) return;
  const int clipRate = clip_.sampleRate();
  const int64_t total = clip_.frameCount();
  const auto frame = [&](int64_t i, int c) {
    i = std::clamp<int64_t>(i, windowStart_, available - 1);
    return window_[static_cast<size_t>(i - windowStart_) * channels_ + c];
  };
  int64_t j = written_;
  for (; j < total; ++j) {
    const int64_t position = j * inputRate_;
    const int64_t i = position / clipRate;
    if (!ended && i + 2 >= available) break;
    const float t = static_cast<float>(position % clipRate) / clipRate;
    for (int c = 0; c < channels_; ++c)
      out_[j * channels_ + c] =
          AudioClip::toSample(catmullRom(frame(i - 1, c), frame(i, c), frame(i + 1, c), frame(i + 2, c), t));
  }
  written_ = j;
  clip_.publish(written_);
  // Keep the input from the frame before the next clip frame's on.
  const int64_t keepFrom =
      std::clamp<int64_t>(written_ * inputRate_ / clipRate - 1, windowStart_, available - 1);
  window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>((keepFrom - windowStart_) * channels_));
  windowStart_ = keepFrom;
}

}  // namespace kelvora
