/*
 * Sends start, pause and resume either to the manager's stored-song calls or, with ownSong set, to
 * its LevelAd source. onFrame decides when: started_ is set once for the component's life, and
 * held_ remembers whether the song was paused for the current hold.
 */
#include "game/run/level_song_binding.h"

#include "game/audio/audio_manager.h"
#include "game/run/player_manager.h"
#include "game/run/tile_manager.h"

namespace kelvora {

void LevelSongBinding::start(AudioManager& am) {
  if (!ownSong) {
    am.Level1SoundClip(song);
    return;
  }
  if (!am.LevelAd) return;
  am.LevelAd->stop();
  am.LevelAd->setClip(ownSong);
  am.LevelAd->play();
}

void LevelSongBinding::pause(AudioManager& am) {
  if (!ownSong) {
    am.LevelSongPause(song);
    return;
  }
  if (am.LevelAd) am.LevelAd->pause();
}

void LevelSongBinding::resume(AudioManager& am) {
  if (!ownSong) {
    am.LevelSongUnpause(song);
    return;
  }
  if (am.LevelAd) am.LevelAd->resume();
}

void LevelSongBinding::onFrame() {
  AudioManager* am = AudioManager::instance;
  if (!am || !level) return;
  if (!started_) {
    if (!PlayerManager::startTime) return;
    started_ = true;
    if (am->LevelAd) am->LevelAd->setVolume(1);  // a previous level's fade left it low
    start(*am);
    return;
  }
  const bool held = level->timecontroller;
  // Comparing with held_ makes the pause act on the change only, not again on each frame of a long
  // hold.
  if (held && !held_) {
    pause(*am);
    held_ = true;
  } else if (!held && held_ && PlayerManager::startTime) {
    // After a revival the clock runs again from the restart tap.
    resume(*am);
    held_ = false;
  }
}

}  // namespace kelvora
