/*
 * Prepares a run on the first frame, then waits for a tap to start it. onFrame reads the tap that
 * SwipeManager raised earlier in the same frame, and isGameStarted makes it ignore further taps.
 * The restart after a revival takes the same path once that flag is false again.
 */
#include "game/run/player_manager.h"

#include "engine/core/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/prefs/prefs_store.h"
#include "game/audio/audio_manager.h"
#include "game/player/swipe_manager.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"
#include "game/state/keys.h"
#include "game/state/run_state.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void PlayerManager::onFirstFrame() {
  if (AudioManager::instance && AudioManager::instance->songs) AudioManager::instance->songs->stop();
  if (StartParticle) StartParticle->setEmitting(false);
  CharacterNo = prefsOf(engine()).getInt(keys::SelectedPlayer);
  resetRunState(ResetPoint::RunStartFirstFrame);
  setShown(DiamondPanel, false);
  engine().time().setTimeScale(1);
}

void PlayerManager::onFrame() {
  if (Revive::Revived) setShown(startingText, true);
  if (!SwipeManager::tap || isGameStarted) return;
  startTime = true;
  isGameStarted = true;
  setShown(startingText, false);
  if (StartParticle) StartParticle->setEmitting(true);
  Animator* runner = animatorAt(animator_2, CharacterNo);
  setAnimatorBool(runner, "isGameStarted", true);
  setAnimatorBool(runner, "GameIsOn", false);
  // Clearing playerIsRevived makes one revival count one restart. TileManager runs its tile
  // clean-up while check is 1, and with RevinProgress false it may lay random tiles again.
  if (Revive::playerIsRevived) {
    ++check;
    Revive::playerIsRevived = false;
    TileManager::RevinProgress = false;
  }
}
}  // namespace kelvora
