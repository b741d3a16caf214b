#include "app/session.h"

#include <filesystem>
#include <variant>

#include "app/app_names.h"
#include "game/ads/ads_dump.h"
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

}  // namespace

Session::Session(const LaunchOptions& options)
    : prefs(options.prefs.empty() ? PrefsStore::defaultPath(kDataFolder) : std::filesystem::path(options.prefs)),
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
