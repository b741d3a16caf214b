/*
 * Registers the game's classes, sets the build list and adds the "statics" and "audio" dump
 * sections. Their lambdas read the state when called, not at installation.
 */
#include "app/game_setup.h"

#include "content/build_list.h"
#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "game/state/game_classes.h"
#include "game/state/run_state.h"

namespace kelvora::app {

namespace {

nlohmann::json dumpSource(const AudioManager& am, const std::shared_ptr<AudioSource>& s) {
  if (!s) return nullptr;
  nlohmann::json clip = nullptr;
  if (const auto& c = s->clip()) {
    // A catalogue song is dumped as its index, such as 3; a clip with a negative index is dumped
    // by name, and no clip as null.
    const int index = am.songIndexOf(c.get());
    clip = index >= 0 ? nlohmann::json(index) : nlohmann::json(c->name());
  }
  return {{"clip", clip},          {"playing", s->isPlaying()}, {"paused", s->isPaused()},
          {"muted", s->muted()},   {"volume", s->volume()},     {"position", s->position()}};
}

nlohmann::json dumpAudio() {
  const AudioManager* am = AudioManager::instance;
  // With no audio manager the whole section is null.
  if (!am) return nullptr;
  return {{"songs", dumpSource(*am, am->songs)},
          {"LevelAd", dumpSource(*am, am->LevelAd)},
          {"Beat", dumpSource(*am, am->Beat)},
          {"UIBtn", dumpSource(*am, am->UIBtn)}};
}

}  // namespace

void installGame(Engine& engine) {
  registerGameClasses();
  engine.scenes().setBuildList(content::buildList());
  engine.addDumpSection("statics", [] { return dumpRunState(); });
  engine.addDumpSection("audio", [] { return dumpAudio(); });
}

}  // namespace kelvora::app
