// TileManager, the revive flow: after a fall's sequence runs out (gameOver) the revive panel
// opens, once per fall, with the game paused and the banner shown; a revival (Revive::Revived)
// clears the falls from the runner's animator, waits for the restart tap and swaps up to six
// tiles ahead for plain ones (five of them go 8 s after PlayerManager::check asks); giving up
// (Revive::GameEnd) ends in the game-over screen (NotRevived).
#include "engine/core/engine.h"
#include "game/ads/ads_manager.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"
#include "game/state/scene_calls.h"

namespace kelvora {

// --- revive ---

void TileManager::reviveChecks() {
  if (ReviveEligible) {
    ReviveEligible = false;
    Revive::startReviveTime = true;
    RevinProgress = true;
    setShown(LevelComplete, false);
    setShown(RevivePanel, true);
    setShown(hideAdGo, true);
    engine().time().setTimeScale(0);
    setShown(gamePanal, false);
    if (Revive* revive = engine().findFirst<Revive>()) revive->SetNothanks();
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowCorvexBanner();
  }
  if (Revive::Revived) Revival();
  if (Revive::GameEnd) NotRevived();
}

void TileManager::Revival() {
  RevinProgress = true;
  ++counter;
  Revive::Revived = false;
  Animator* runner = runnerAnimator();
  for (const char* p : {"Falling", "FallingSide", "FallingRight", "Kick_1", "Kick_2", "Kick_3", "Kick_4"})
    setAnimatorBool(runner, p, false);
  setAnimatorBool(runner, "isGameStarted", true);
  setAnimatorBool(runner, "GameIsOn", true);
  gameOver = false;
  timecontroller = false;
  PlayerManager::isGameStarted = false;
  setShown(RevivePanel, false);
  setShown(GamePanal, true);
  PlayerManager::startTime = false;
  Revive::startReviveTime = false;
  // The runner's own every-frame step clears these while Revived is up, but Revived was just
  // cleared; clearing them here makes the revival hold whatever order the frame ran in.
  PlayerController::GameisEnded = false;
  PlayerController::thisisENd = false;
  if (counter == 1) {
    counter = 0;
    ObjectRef* replacements[] = {&Tile_1, &Tile_2, &Tile_3, &Tile_4, &Tile_5, &Tile_6};
    glm::vec3* positions[] = {&tilePosition_1, &tilePosition_2, &tilePosition_3,
                              &tilePosition_4, &tilePosition_5, &tilePosition_6};
    // With fewer than six tiles on the track only those present are replaced.
    for (size_t i = 0; i < 6 && i < activeTiles.size(); ++i) {
      Object* old = activeTiles[i].get();
      if (!old) continue;
      old->setActive(false);
      *positions[i] = old->position();
      if (tileTemplates.empty()) continue;
      Object& fresh = engine().instantiate(tileTemplates[0]);
      fresh.setPosition(*positions[i]);
      fresh.setRotation(object().rotation());
      *replacements[i] = ObjectRef(&fresh);
    }
  }
}

void TileManager::reviveTileCleanUp() {
  PlayerManager::check = 0;
  for (ObjectRef* tile : {&Tile_1, &Tile_2, &Tile_3, &Tile_4, &Tile_5}) startSequence(ReviveTileDelete(*tile));
}

Sequence TileManager::ReviveTileDelete(ObjectRef tile) {
  co_await waitSeconds(8);
  if (Object* o = tile.get()) engine().destroy(*o);
}

}  // namespace kelvora
