#include "app/session.h"

#include <filesystem>
#include <variant>

#include "app/app_names.h"
#include "engine/core/printable_text.h"
#include "engine/prefs/instance_lock.h"
#include "engine/prefs/store_files.h"
#include "game/ads/ads_dump.h"
#include "game/state/balance_keys.h"
#include "game/state/keys.h"

namespace kelvora::app {

namespace {

GameServicesOptions servicesFor(const LaunchOptions& options) {
  GameServicesOptions out;
  out.offlineAudio = true;  // no device opened yet: mix on the main thread
  out.songs.soundFont = options.soundFont;
  return out;
}

nlohmann::json prefsSection(const PrefsStore& prefs) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& e : prefs.entries())
    std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
  return out;
}

[[noreturn]] void refuse(const std::filesystem::path& store) {
  throw StoreInUse("another running game is using the saved progress in " + printableText(store.string()) +
                   "; close it first (one game at a time keeps every change)");
}

}  // namespace

// Asks the lock first, so a refused launch does not even open the store; the store's own
// check after opening catches a game that started in between.
std::filesystem::path Session::storeFor(const LaunchOptions& options) {
  const std::filesystem::path file =
      options.prefs.empty() ? PrefsStore::defaultPath(kDataFolder) : std::filesystem::path(options.prefs);
  InstanceLock probe;
  if (probe.take(StoreFiles(file).lock()) == InstanceLock::State::Elsewhere) refuse(file);
  return file;
}

PrefsStore& Session::onlyGameOn(PrefsStore& prefs) {
  if (prefs.inUseElsewhere()) refuse(prefs.path());
  markBalances(prefs);
  return prefs;
}

Session::Session(const LaunchOptions& options)
    : prefs(storeFor(options)),
      runtime(servicesFor(options)),
      device(&runtime.engine),
      ads(runtime.engine, &device, options.ads) {
  Engine& e = runtime.engine;
  device.setApplicationIdentifier(kApplicationIdentifier);
  // Scheduled notifications wait beside the saved progress, for this launch and the next.
  device.keepNotificationsIn(prefs.path().parent_path() / "notifications.json");
  e.provide<DeviceServices>(&device);
  e.addDumpSection("device", [this] { return device.dumpState(); });
  e.addDumpSection("ads", [&e] { return dumpAds(e); });
  e.provide<PrefsStore>(&prefs);
  e.addSyncHook([this] { prefs.checkpoint(); });
  e.addDumpSection("prefs", [this] { return prefsSection(prefs); });
  e.random().reseed(options.seed);
  if (options.autoplay) autoplay = installAutoplay(e, options.autoplaySkill);
  e.addSystem(&saveNotice);
}

void Session::playOwnSong(const SongFile& song) {
  ownSong.clip = song.clip();
  ownSong.highScoreKey = std::string(keys::OwnSongHighScore) + song.contentHash();
  ownSong.active = true;
  Engine& e = runtime.engine;
  e.provide<OwnSong>(&ownSong);
  // The scenes before the song stage are the menus: building one ends the own song for good.
  std::vector<SceneEntry> list = e.scenes().buildList();
  for (int i = 0; i < kSongStageScene && i < static_cast<int>(list.size()); ++i)
    list[i].build = [this, build = std::move(list[i].build)](Engine& engine) {
      ownSong.active = false;
      build(engine);
    };
  e.scenes().setBuildList(std::move(list));
}

}  // namespace kelvora::app
