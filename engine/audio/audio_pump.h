#pragma once
// AudioPump: the mixer's once-a-frame step, after rendering. It frees what the audio thread let
// go and, offline (headless, or no sound card), mixes the frame's share of audio on the main
// thread, so every source's position moves as if a device had played it.
//
// Offline, frames run faster than real time; a clip still rendering would hold its source at
// the first missing frame. Before mixing, the pump waits (up to 5 s) until each watched source
// that is playing has the frame's samples, so headless runs hear what a player would. The owner
// says which sources to watch; without a list the pump mixes without waiting.
#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace kelvora {

class AudioSource;
class Mixer;

class AudioPump : public EngineSystem {
 public:
  // Appends the sources to wait for; called once a frame, offline only.
  using WatchedSources = std::function<void(std::vector<const AudioSource*>& out)>;

  AudioPump(Mixer& mixer, bool offline);
  // Off once a sound card pulls the mixer; on, each frame mixes its own share.
  void setOffline(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }
  void watch(WatchedSources sources) { watched_ = std::move(sources); }

  void render(Engine& engine) override;

 private:
  void waitForRenders(int frames);

  Mixer& mixer_;
  bool offline_;
  double carry_ = 0;  // sample frames owed to the mix, below one
  WatchedSources watched_;
  std::vector<const AudioSource*> sources_;  // reused each frame
};

}  // namespace kelvora
