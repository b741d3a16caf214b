/*
 * Steps the mixer once a frame: offline it turns the frame's time into sample frames and mixes
 * them, and in both modes it then calls the mixer's update.
 */
#include "engine/audio/audio_pump.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"

namespace kelvora {

AudioPump::AudioPump(Mixer& mixer, bool offline) : mixer_(mixer), offline_(offline) { sources_.reserve(8); }

void AudioPump::render(Engine& engine) {
  if (offline_) {
    // The fraction is carried over so that no time is lost: at 144 frames a second the share is
    // 306.25, so three frames mix 306 and the fourth 307.
    carry_ += engine.time().unscaledDeltaTime() * Mixer::kSampleRate;
    const int frames = static_cast<int>(carry_);
    carry_ -= frames;
    if (frames > 0) {
      waitForRenders(frames);
      mixer_.advance(frames);
    }
  }
  mixer_.update();
}

void AudioPump::waitForRenders(int frames) {
  if (!watched_) return;
  sources_.clear();
  watched_(sources_);
  for (const AudioSource* s : sources_) {
    if (!s || !s->isPlaying() || !s->clip()) continue;
    const AudioClip& clip = *s->clip();
    // Capped at the clip's length, as no more frames than that can become ready.
    const int64_t need = std::min<int64_t>(clip.frameCount(), s->playFrame() + frames);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (clip.framesReady() < need && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace kelvora
