#include "game/run/level_song_binding.h"

#include "game/audio/audio_manager.h"
#include "game/run/player_manager.h"
#include "game/run/tile_manager.h"

namespace kelvora {

void LevelSongBinding::onFrame() {
  AudioManager* am = AudioManager::instance;
  if (!am || !level) return;
  if (!started_) {
    if (!PlayerManager::startTime) return;
    started_ = true;
    if (am->LevelAd) am->LevelAd->setVolume(1);  // a previous level's fade left it low
    am->Level1SoundClip(song);
    return;
  }
  const bool held = level->timecontroller;
  if (held && !held_) {
    am->LevelSongPause(song);
    held_ = true;
  } else if (!held && held_ && PlayerManager::startTime) {
    // After a revival the clock runs again from the restart tap.
    am->LevelSongUnpause(song);
    held_ = false;
  }
}

}  // namespace kelvora
