#include "game/menus/pause_menu.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/menus/events.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void PauseMenu::bindOperations(Bindings<PauseMenu>& b) {
  b.op("OpenPause", &PauseMenu::OpenPause).op("ResumeCount", &PauseMenu::ResumeCount);
}

void PauseMenu::OpenPause() {
  stopSequence("count");
  counting_ = false;
  setShown(countdown, false);
  setShown(panel, true);
  if (Events::inst) Events::inst->PauseGame();
  AudioManager* am = AudioManager::instance;
  if (am && am->LevelAd && am->LevelAd->isPlaying()) {
    am->LevelAd->pause();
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
