/*
 * Turns on the one model whose position equals the stored index; comparing instead of indexing
 * means a negative or too large value needs no range check.
 */
#include "game/player/select_player.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void SelectPlayer::onCreate() {
  const int selected = prefsOf(engine()).getInt(keys::SelectedPlayer);
  for (size_t i = 0; i < Characters.size(); ++i)
    if (static_cast<int>(i) == selected) setShown(Characters[i], true);
}

}  // namespace kelvora
