/*
 * Input, focus loss and app pauses lead to OpenPause, which drops any running count before it
 * shows the panel. ResumeCount only starts the count sequence; the game and the song resume when
 * that sequence reaches its end. Two flags carry the state between them: one for a running count,
 * one for a song that pausing stopped.
 */
#include "game/menus/pause_menu.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_focus_system.h"
#include "game/audio/audio_manager.h"
#include "game/menus/events.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void PauseMenu::bindOperations(Bindings<PauseMenu>& b) {
  b.op("OpenPause", &PauseMenu::OpenPause).op("ResumeCount", &PauseMenu::ResumeCount);
}

bool PauseMenu::mayPause() const {
  if (panel && panel->activeInHierarchy()) return false;
  if (!pauseButton || !pauseButton->isActiveAndEnabled() || !pauseButton->interactable) return false;
  return !PlayerController::GameisEnded && !PlayerManager::gameOver;
}

bool PauseMenu::runGoingOn() const { return PlayerManager::isGameStarted && mayPause(); }

void PauseMenu::onFrame() {
  InputState& in = engine().input();
  UiFocusSystem* focus = engine().service<UiFocusSystem>();
  const bool escape = in.keyWentDown("escape") && !(focus && focus->backTaken());
  if (!(escape || in.padWentDown(PadButton::Start)) || !mayPause()) return;
  // As the button's own click: it sounds and opens the panel.
  if (focus) focus->press(*pauseButton);
  else OpenPause();
}

void PauseMenu::onAppFocus(bool focused) {
  if (!focused && runGoingOn()) OpenPause();
}

void PauseMenu::onAppPause(bool paused) {
  if (paused && runGoingOn()) OpenPause();
}

void PauseMenu::OpenPause() {
  stopSequence("count");
  // A stopped count() never reaches its own reset, so without this one ResumeCount would return
  // early from then on.
  counting_ = false;
  setShown(countdown, false);
  setShown(panel, true);
  if (Events::inst) Events::inst->PauseGame();
  AudioManager* am = AudioManager::instance;
  if (am && am->LevelAd && am->LevelAd->isPlaying()) {
    am->LevelAd->pause();
    // Set here but never cleared here: a pause that interrupts the count keeps the mark from the
    // earlier one, and the song still resumes after the next full count.
    songPaused_ = true;
  }
}

void PauseMenu::ResumeCount() {
  if (counting_) return;
  setShown(panel, false);
  setShown(countdown, true);
  counting_ = true;
  startSequence(count(), "count");
}

Sequence PauseMenu::count() {
  // With countFrom at 3 this waits three seconds; at zero or below the loop is skipped and the
  // game resumes without a wait.
  for (int n = countFrom; n > 0; --n) {
    if (countText) countText->text = std::to_string(n);
    co_await waitRealSeconds(1);
  }
  counting_ = false;
  setShown(countdown, false);
  if (Events::inst) Events::inst->ResumeGame();
  AudioManager* am = AudioManager::instance;
  if (songPaused_ && am && am->LevelAd) am->LevelAd->resume();
  songPaused_ = false;
}

}  // namespace kelvora
