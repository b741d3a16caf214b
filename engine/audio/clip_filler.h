#pragma once
// ClipFiller: writes decoded audio of any sample rate and channel count into a clip, front to
// back, publishing each block as it goes so the clip can play while the rest arrives. The
// clip keeps one channel for mono input and two otherwise (the first two: front left and
// right); other rates are converted with cubic (Catmull-Rom) interpolation.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace kelvora {

class ClipFiller {
 public:
  // The clip's frames for `frames` input frames at `inputRate` played at `clipRate`.
  static int64_t clipFrames(int64_t frames, int inputRate, int clipRate);

  ClipFiller(AudioClip& clip, int inputRate);

  // Takes a block of interleaved input frames; input past what the clip holds is dropped.
  void add(const float* samples, int64_t frames, int channels);
  // The input has ended: writes the clip's last frames from the last input frame and marks
  // the whole clip ready (frames never written stay silent).
  void finish();

 private:
  void emit(bool ended);

  AudioClip& clip_;
  int16_t* out_;
  int inputRate_;
  int channels_;        // the clip's
  int64_t written_ = 0; // clip frames done
  std::vector<float> window_;  // input frames from windowStart_ on, in the clip's channels
  int64_t windowStart_ = 0;
};

}  // namespace kelvora
