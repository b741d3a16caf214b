#pragma once
// AudioSource: one playing voice of the game (the music, the effects) with its clip,
// volume, mute and loop, plus a small pool of overlapping one-shots. Every setter runs
// on the main thread; the mixer's audio thread reads the state through atomics and
// moves the play position. A source whose clip is still being rendered holds its
// position (silent) at the first frame not yet ready and carries on once it arrives.
//
// One-shots play on their own: they overlap the clip and each other, take the
// source's volume and mute (times their own scale), are not held by pause(), and are
// cut by stop().
#include <array>
#include <atomic>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mix_fence.h"
#include "engine/audio/play_head.h"

namespace kelvora {

class AudioSource {
 public:
  static constexpr int kOneShotVoices = 8;

  AudioSource() = default;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Setting a clip stops the source and puts its position back to 0.
  void setClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }

  void play();    // from the start; nothing happens without a clip
  void pause();   // keeps the position; only a playing source pauses
  void resume();  // a paused source carries on; a stopped one starts from the start
  void stop();    // position back to 0; one-shots are cut

  // Plays `clip` once over whatever the source plays; false when every one-shot voice is
  // busy (the request is dropped) or the clip is null.
  bool playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  int activeOneShots() const;

  void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  bool muted() const { return muted_.load(std::memory_order_relaxed); }
  void setVolume(float volume);  // clamped to 0..1
  float volume() const { return volume_.load(std::memory_order_relaxed); }
  void setLoop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }
  bool loop() const { return loop_.load(std::memory_order_relaxed); }

  bool isPlaying() const { return head_.load().state() == PlayHead::State::Playing; }
  bool isPaused() const { return head_.load().state() == PlayHead::State::Paused; }
  // Play position in seconds of the clip (0 without a clip).
  double position() const;
  // Play position in frames of the clip: exact, where seconds can round a frame down.
  int64_t playFrame() const { return head_.load().frame(); }
  // Moves the play position (clamped to the clip), keeping the playing state.
  void setPosition(double seconds);

  // Audio thread: adds this source's output (stereo, interleaved) to `out`.
  void mixInto(float* out, int frames);

 private:
  friend class Mixer;

  struct OneShot {
    PlayHead head;
    std::atomic<AudioClip*> clip{nullptr};
    std::atomic<float> gain{1.0f};
  };

  // Keeps `object` alive until the audio thread is done with it.
  void retire(std::shared_ptr<const void> object);

  std::shared_ptr<AudioClip> clip_;
  std::atomic<AudioClip*> liveClip_{nullptr};
  PlayHead head_;
  std::atomic<float> volume_{1.0f};
  std::atomic<bool> muted_{false};
  std::atomic<bool> loop_{false};

  std::array<OneShot, kOneShotVoices> shots_;
  std::array<std::shared_ptr<AudioClip>, kOneShotVoices> shotClips_;

  std::shared_ptr<MixFence> fence_;  // set once the source joins a mixer
};

}  // namespace kelvora
