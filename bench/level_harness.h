#pragma once
// The level the level benchmarks run: the level scene as the game builds it (tiles from data,
// runner, cameras, HUD, ambience), the run started and steered by the autoplay finger (which
// breaks cubes as a player would), at least 40 live sliced pieces (a cube break is replayed every
// 0.16 s of game time, each throwing two pieces that live 4 s) and the perfect-combo particles
// emitting. One frame is 1/60 s, the way the headless loop runs it; audio is not mixed in the
// frame (a sound card's thread does that).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_runtime.h"
#include "content/music/song_catalogue.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/prefs/prefs_store.h"
#include "game/player/autoplay.h"
#include "game/player/explosion.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"

namespace kelvora::bench {

constexpr double kFrame = 1.0 / 60;   // seconds of real time per frame
constexpr double kBreakEvery = 0.16;  // seconds of game time between replayed breaks: 50 pieces live

// The longest song, so the level clock outlasts the run.
inline int longestSong() {
  const auto songs = loadSongCatalogue(defaultSongCataloguePath());
  int best = 0;
  for (const auto& s : songs)
    if (s.lengthSeconds > songs[static_cast<size_t>(best)].lengthSeconds) best = s.index;
  return best;
}

inline app::GameServicesOptions servicesOptions() {
  app::GameServicesOptions o;
  o.offlineAudio = false;  // a device thread would mix; the frame only hands sources over
  return o;
}

class Level {
 public:
  Level()
      : dir_(std::filesystem::temp_directory_path() / ("kelvora-level-bench-" + std::to_string(::getpid()))),
        prefs_(dir_ / "prefs.sqlite3"),
        runtime_(servicesOptions()) {
    Engine& e = runtime_.engine;
    e.provide<PrefsStore>(&prefs_);
    prefs_.setInt("LEVEL_NUMBER", longestSong());
    autoplay_ = installAutoplay(e, 1);
    e.startScene(3);  // "Level 1"
  }
  ~Level() {
    autoplay_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Engine& engine() { return runtime_.engine; }

  // Frames until the autoplay has tapped, the run is a few seconds in and the pieces are many.
  void warmUp() {
    for (int i = 0; i < 60 * 2; ++i) frame();
    PlayerController* pc = engine().findFirst<PlayerController>();
    player_ = pc;
    slicer_ = pc ? pc->explode : nullptr;
    for (int i = 0; i < 60 * 5; ++i) {
      breakIfDue();
      frame();
    }
  }

  // Replays a cube break and keeps the combo particles on, when due. True when it did.
  bool breakIfDue() {
    const double t = engine().time().gameTime();
    if (t < nextBreak_) return false;
    nextBreak_ = t + kBreakEvery;
    if (slicer_) slicer_->explode();
    if (player_ && player_->perfectParticle) player_->perfectParticle->setEmitting(true);
    return true;
  }

  // As a backend does: a fresh input state (the autoplay adds its touch), then the frame.
  void frame() {
    engine().input().beginFrame();
    engine().runFrame(kFrame);
  }

  // Objects created since the last look (those already destroyed again included).
  int createdObjects() {
    const uint64_t now = engine().objectsCreated();
    const auto created = static_cast<int>(now - createdSeen_);
    createdSeen_ = now;
    return created;
  }

  int livePieces() const {
    int n = 0;
    constexpr std::string_view kPiece = "Piece";
    runtime_.engine.forEachObject([&n](Object& o) { n += o.activeSelf() && o.name() == kPiece; });
    return n;
  }
  bool running() const { return PlayerManager::isGameStarted && !PlayerController::GameisEnded; }

 private:
  std::filesystem::path dir_;
  PrefsStore prefs_;
  app::GameRuntime runtime_;
  std::unique_ptr<Autoplay> autoplay_;
  PlayerController* player_ = nullptr;
  Explosion* slicer_ = nullptr;
  double nextBreak_ = 0;
  uint64_t createdSeen_ = 0;
};

}  // namespace kelvora::bench
