#include "app/game_services.h"

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/audio_manager.h"

namespace kelvora::app {

// Once a frame, after rendering: frees what the audio thread let go and, headless, mixes the
// frame's audio so every source's position moves as if a device had played it.
class GameServices::AudioPump : public EngineSystem {
 public:
  AudioPump(Mixer& mixer, bool offline) : mixer_(mixer), offline_(offline) {}
  void setOffline(bool offline) { offline_ = offline; }
  void render(Engine& engine) override {
    if (offline_) {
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

 private:
  // Offline, the frame runs faster than real time; a song still rendering would hold its
  // source at the first missing frame. Waiting for the renderer (it runs far ahead of real
  // time) keeps every position exact, so headless runs see what a player would hear.
  static void waitForRenders(int frames) {
    const AudioManager* am = AudioManager::instance;
    if (!am) return;
    for (const auto* s : {&am->songs, &am->LevelAd, &am->Beat, &am->UIBtn}) {
      if (!*s || !(*s)->isPlaying() || !(*s)->clip()) continue;
      const AudioClip& clip = *(*s)->clip();
      const int64_t need = std::min<int64_t>(
          clip.frameCount(), static_cast<int64_t>((*s)->position() * clip.sampleRate()) + frames);
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (clip.framesReady() < need && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  Mixer& mixer_;
  bool offline_;
  double carry_ = 0;
};

namespace {
std::vector<SongInfo> catalogueOrEmpty() {
  try {
    return loadSongCatalogue(defaultSongCataloguePath());
  } catch (const std::exception& e) {
    Log::error(std::string("songs: ") + e.what());
    return {};
  }
}
}  // namespace

GameServices::GameServices(GameServicesOptions options)
    : options_(std::move(options)),
      songs_(std::make_unique<SongLibrary>(catalogueOrEmpty(), options_.songs)),
      pump_(std::make_unique<AudioPump>(mixer_, options_.offlineAudio)) {}

GameServices::~GameServices() = default;

void GameServices::setOfflineAudio(bool offline) {
  options_.offlineAudio = offline;
  pump_->setOffline(offline);
}

void GameServices::install(Engine& engine) {
  engine.provide<Mixer>(&mixer_);
  engine.provide<SongLibrary>(songs_.get());
  engine.addSystem(pump_.get());
}

}  // namespace kelvora::app
