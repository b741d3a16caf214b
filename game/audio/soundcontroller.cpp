/*
 * Reads the stored preferences once, on the first frame, to fill in a missing diamond count and
 * carry a stored mute over to the click source.
 */
#include "game/audio/soundcontroller.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/audio/audio_manager.h"
#include "game/state/keys.h"

namespace kelvora {

void soundcontroller::onFirstFrame() {
  PrefsStore* prefs = engine().service<PrefsStore>();
  if (!prefs) return;
  if (!prefs->hasKey(keys::InGameDiamonds)) prefs->setInt(keys::InGameDiamonds, 0);
  // A missing flag, or any value but 1, leaves the source as it is.
  if (prefs->hasKey(keys::soundmute12345) && prefs->getInt(keys::soundmute12345) == 1 && AudioManager::instance &&
      AudioManager::instance->UIBtn)
    AudioManager::instance->UIBtn->setMuted(true);
}

}  // namespace kelvora
