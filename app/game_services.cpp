/*
 * Owns the mixer, music and audio pump and registers them with an engine. A song catalogue that
 * does not load is logged and replaced by an empty one, so construction goes on.
 */
#include "app/game_services.h"

#include "app/app_names.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/audio_manager.h"

namespace kelvora::app {

namespace {

std::vector<SongInfo> catalogueOrEmpty() {
  try {
    return loadSongCatalogue(defaultSongCataloguePath());
  } catch (const std::exception& e) {
    Log::error(std::string("songs: ") + e.what());
    return {};
  }
}

SongLibraryOptions withCacheFolder(SongLibraryOptions options) {
  if (options.cacheFolder.empty()) options.cacheFolder = RenderCache::userFolder(kCacheFolder, kCacheFolderVariable);
  return options;
}

// The audio manager's four sources: a headless frame waits until each has its samples.
void audioManagerSources(std::vector<const AudioSource*>& out) {
  // Looked up afresh on each call; without a manager, or for a source not yet set, nothing is
  // added.
  const AudioManager* am = AudioManager::instance;
  if (!am) return;
  for (const auto* s : {&am->songs, &am->LevelAd, &am->Beat, &am->UIBtn})
    if (*s) out.push_back(s->get());
}

}  // namespace

// The music and pump read options_, not the moved-from parameter, so options_ must stay declared
// first.
GameServices::GameServices(GameServicesOptions options)
    : options_(std::move(options)),
      music_(std::make_unique<GameMusic>(catalogueOrEmpty(), withCacheFolder(options_.songs))),
      pump_(mixer_, options_.offlineAudio) {
  pump_.watch(audioManagerSources);
}

GameServices::~GameServices() = default;

void GameServices::setOfflineAudio(bool offline) {
  options_.offlineAudio = offline;
  pump_.setOffline(offline);
}

void GameServices::install(Engine& engine) {
  // Plain pointers without ownership: this object has to outlive the engine's use of them.
  engine.provide<Mixer>(&mixer_);
  engine.provide<GameMusic>(music_.get());
  engine.addSystem(&pump_);
}

}  // namespace kelvora::app
