#pragma once
// The services the game runs on, owned by the app (or a test) for the engine's lifetime:
// the audio mixer, the game's music (catalogue and song library) and the audio pump that
// mixes headless frames. install() hands them to an engine; scene builders find them with
// engine.service<T>().
#include <memory>

#include "content/music/game_music.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/mixer.h"

namespace kelvora {
class Engine;
}

namespace kelvora::app {

struct GameServicesOptions {
  bool offlineAudio = true;   // headless: mix 1/60 s per frame on the main thread
  SongLibraryOptions songs;   // SoundFont, cache folder (empty: the per-user cache folder)
};

class GameServices {
 public:
  explicit GameServices(GameServicesOptions options = {});
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  void install(Engine& engine);
  Mixer& mixer() { return mixer_; }
  // Off once a sound card pulls the mixer; on, the frame mixes its own 1/60 s.
  void setOfflineAudio(bool offline);
  GameMusic& music() { return *music_; }

 private:
  GameServicesOptions options_;
  Mixer mixer_;
  std::unique_ptr<GameMusic> music_;
  AudioPump pump_;
};

}  // namespace kelvora::app
