/*
 * Mixes one main clip and a fixed set of one-shot voices into a stereo buffer. The control methods
 * and mixInto share atomics: a PlayHead holds state and frame together, and the clip to read sits
 * beside it as a raw pointer. mixInto loads the head, adds samples from that frame on and advances
 * the head from what it saw. The shared pointers stay with the control methods, which pass
 * replaced clips to the fence, if there is one.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace kelvora {

namespace {

using State = PlayHead::State;

// Adds frames of `clip` from frame `pos` into the stereo buffer `out`, scaled by
// `gain`, and returns the new position. Stops early (the rest stays silent, the
// position held) at frames not yet ready. Sets `ended` when a non-looping clip runs out.
int64_t addClipFrames(const AudioClip& clip, int64_t pos, float* out, int frames, float gain,
                      bool loop, bool& ended) {
  ended = false;
  const int64_t total = clip.frameCount();
  const int channels = clip.channels();
  int done = 0;
  while (done < frames) {
    if (pos >= total) {
      // An empty looping clip ends here; without the total check it would wrap to frame 0 forever.
      if (loop && total > 0 && clip.complete()) {
        pos = 0;
        continue;
      }
      ended = true;
      break;
    }
    // Loaded before the written count: publish raises that one first, so a published frame seen as
    // ready is not mistaken for silence.
    const int64_t ready = clip.framesReady();
    if (pos >= ready) break;  // still rendering: hold here
    // Frames ready but never written (a render cut short) are silence.
    const int64_t written = clip.framesWritten();
    // Each pass stops at the written boundary, so it is all samples or all silence. From frame 500
    // with 600 written, 1000 ready and 512 asked for, one pass mixes 100 frames and the next skips
    // 400.
    const int64_t until = pos < written ? std::min(ready, written) : ready;
    const int n = static_cast<int>(std::min<int64_t>(frames - done, until - pos));
    const int16_t* data = pos < written ? clip.samples() : nullptr;
    if (data && gain != 0.0f) {
      float* dst = out + static_cast<size_t>(done) * 2;
      const float scale = gain * (1.0f / AudioClip::kFullScale);
      if (channels == 2) {
        const int16_t* src = data + static_cast<size_t>(pos) * 2;
        for (int i = 0; i < n * 2; ++i) dst[i] += src[i] * scale;
      } else {
        const int16_t* src = data + pos;
        for (int i = 0; i < n; ++i) {
          // Mono goes to both sides at full gain.
          const float s = src[i] * scale;
          dst[2 * i] += s;
          dst[2 * i + 1] += s;
        }
      }
    }
    pos += n;
    done += n;
  }
  return pos;
}

}  // namespace

void AudioSource::retire(std::shared_ptr<const void> object) {
  if (fence_) fence_->retire(std::move(object));
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // The order matters: playback stops and the live pointer moves to the new clip before the old
  // one is retired, so the mixing side is not handed a clip already given up.
  head_.command(State::Stopped, 0);
  liveClip_.store(clip.get(), std::memory_order_seq_cst);
  std::shared_ptr<AudioClip> old = std::exchange(clip_, std::move(clip));
  retire(std::move(old));
}

void AudioSource::play() {
  if (!clip_) return;
  // Starts from frame 0 even when the source is already playing or paused.
  head_.command(State::Playing, 0);
}

void AudioSource::pause() {
  const auto seen = head_.load();
  head_.commandIf(State::Playing, State::Paused, seen.frame());
}

void AudioSource::resume() {
  const auto seen = head_.load();
  // A paused source goes on from its held frame and a playing one is left alone; otherwise play
  // starts the clip from the beginning.
  if (seen.state() == State::Paused) {
    if (head_.commandIf(State::Paused, State::Playing, seen.frame())) return;
  }
  if (seen.state() != State::Playing) play();
}

void AudioSource::stop() {
  head_.command(State::Stopped, 0);
  // The voices keep their clips in shotClips_ until playOneShot reuses them.
  for (auto& shot : shots_) shot.head.commandIf(State::Playing, State::Done, 0);
}

bool AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return false;
  for (int i = 0; i < kOneShotVoices; ++i) {
    OneShot& shot = shots_[i];
    const State state = shot.head.load().state();
    // The first voice not playing is taken. With all of them busy the call returns false and the
    // new sound is dropped; no running voice is cut off.
    if (state == State::Playing) continue;
    // A finished voice: its old clip goes back through the fence before reuse.
    shot.clip.store(clip.get(), std::memory_order_seq_cst);
    shot.gain.store(std::max(volumeScale, 0.0f), std::memory_order_relaxed);
    retire(std::exchange(shotClips_[i], std::move(clip)));
    // Comes last, so that the clip and gain are in place before the voice counts as playing.
    shot.head.command(State::Playing, 0);
    return true;
  }
  return false;
}

int AudioSource::activeOneShots() const {
  int count = 0;
  for (const auto& shot : shots_) count += shot.head.load().state() == State::Playing;
  return count;
}

void AudioSource::setVolume(float volume) {
  if (!(volume >= 0.0f)) volume = 0.0f;  // NaN too
  volume_.store(std::min(volume, 1.0f), std::memory_order_relaxed);
}

double AudioSource::position() const {
  if (!clip_) return 0.0;
  return static_cast<double>(head_.load().frame()) / clip_->sampleRate();
}

void AudioSource::setPosition(double seconds) {
  if (!clip_) return;
  const double clamped = std::clamp(seconds, 0.0, clip_->lengthSeconds());
  // Rounds to the nearest frame, so 1.5 s at 44100 Hz is frame 66150; the clip's length is the
  // upper limit.
  head_.seek(std::min<int64_t>(std::llround(clamped * clip_->sampleRate()), clip_->frameCount()));
}

void AudioSource::mixInto(float* out, int frames) {
  // Muting is a gain of zero, not an early return, so positions keep moving and clips still end on
  // time.
  const float gain = muted_.load(std::memory_order_relaxed) ? 0.0f : volume_.load(std::memory_order_relaxed);

  const auto seen = head_.load();
  if (seen.state() == State::Playing) {
    AudioClip* clip = liveClip_.load(std::memory_order_seq_cst);
    if (clip) {
      bool ended = false;
      const int64_t pos = addClipFrames(*clip, seen.frame(), out, frames, gain,
                                        loop_.load(std::memory_order_relaxed), ended);
      // A main clip that runs out goes back to frame 0, ready to be played again.
      head_.advance(seen, ended ? State::Stopped : State::Playing, ended ? 0 : pos);
    }
  }

  for (auto& shot : shots_) {
    const auto shotSeen = shot.head.load();
    if (shotSeen.state() != State::Playing) continue;
    AudioClip* clip = shot.clip.load(std::memory_order_seq_cst);
    // A voice re-armed between the two loads would pair a new clip with an old position.
    if (shot.head.load().word != shotSeen.word || !clip) continue;
    bool ended = false;
    const int64_t pos = addClipFrames(*clip, shotSeen.frame(), out, frames,
                                      gain * shot.gain.load(std::memory_order_relaxed), false, ended);
    // Done frees the voice for the next playOneShot.
    shot.head.advance(shotSeen, ended ? State::Done : State::Playing, pos);
  }
}

}  // namespace kelvora
