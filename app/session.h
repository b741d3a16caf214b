#pragma once
// Session: one launch of the game, wired as the command line asks: the preferences store, the
// runtime (audio, engine, render services, input systems), the device services, the simulated
// ad networks, with --autoplay the autoplayer and with --song the player's song; with the dump
// sections that read them ("prefs", "device", "ads"). Members are built top to bottom and torn
// down bottom to top.
#include <memory>
#include <stdexcept>

#include "app/command_line.h"
#include "app/game_runtime.h"
#include "app/save_problem_notice.h"
#include "app/store_snapshot.h"
#include "engine/audio/song_file.h"
#include "engine/ads/ad_simulation.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "game/player/autoplay.h"
#include "game/run/own_song.h"

namespace kelvora::app {

// Another running game holds the store: this launch is refused (exit 2 with the message) before
// anything but the store is built, instead of two games racing on one file.
class StoreInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Session {
 public:
  // Throws StoreInUse.
  explicit Session(const LaunchOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Engine& engine() { return runtime.engine; }
  // Plays the player's song in the level scenes until a menu scene loads (game/run/own_song.h).
  void playOwnSong(const SongFile& song);

  // First in, last out: components may save while their scene is torn down.
  PrefsStore prefs;
  StoreSnapshot snapshot{onlyGameOn(prefs)};  // a failed script's run puts the store back after the game is gone
  GameRuntime runtime;
  DeviceServices device;  // records only until a window turns platform actions on
  AdSimulation ads;
  std::unique_ptr<Autoplay> autoplay;  // with --autoplay
  OwnSong ownSong;                     // with --song: the engine's OwnSong service
  SaveProblemNotice saveNotice{prefs};

 private:
  // The store's file, once no other running game holds it (throws StoreInUse).
  static std::filesystem::path storeFor(const LaunchOptions& options);
  // `prefs` with its balances marked, once it is known that no other running game holds it
  // (throws StoreInUse).
  static PrefsStore& onlyGameOn(PrefsStore& prefs);
};

}  // namespace kelvora::app
