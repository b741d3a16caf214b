#pragma once
// OwnSong: a song file of the player's (kelvora --song FILE) as the game plays it. The app
// provides it as an engine service; each level scene built while it is active plays its clip
// instead of the stored song, runs its clock from the clip's length, pays no diamonds, offers
// no other songs and keeps the run's best score under `highScoreKey`, not "HighScore". It
// stops being active for good once a menu scene loads, so the catalogue's songs play as ever.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace kelvora {

struct OwnSong {
  std::shared_ptr<AudioClip> clip;
  std::string highScoreKey;  // keys::OwnSongHighScore followed by the file's hash
  bool active = true;
};

}  // namespace kelvora
