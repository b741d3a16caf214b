#include "game/menus/splash.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/events.h"
#include "game/menus/level_numbering.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void Splash::bindOperations(Bindings<Splash>& b) {
  b.op("Loading", &Splash::Loading).op("LoadLevel", &Splash::LoadLevel);
}

void Splash::onCreate() {
  if (LoadBar) LoadBar->setFillAmount(time);
  time = 0;
}

void Splash::onFirstFrame() { startSequence(timerT(), "timerT"); }

// Each run is one step; it starts the next before its own work ends, as a chain of sequences.
Sequence Splash::timerT() {
  co_await waitSeconds(0.0001);
  time += 0.5f;
  if (timerText) timerText->text = std::to_string(static_cast<int>(std::lround(time))) + "%";
  if (LoadBar) LoadBar->setFillAmount(time / 100);
  if (time >= 100) {
    if (async) async->setAllowSwitch(true);
    co_return;
  }
  startSequence(timerT(), "timerT");
  if (!Events::lvlcheck && time > 0 && time < 1) async = engine().scenes().loadInBackground(levels::kMainMenuScene);
  if (Events::lvlcheck && time > 24 && time < 25) async = engine().scenes().loadInBackground(levelSelectScene());
}

// The stored "Level_Select" when it names a level scene; otherwise the main menu, since any
// other scene (the loading scene itself, with a missing key) would never be left.
int Splash::levelSelectScene() const {
  const int index = prefsOf(engine()).getInt(keys::Level_Select);
  const auto& list = engine().scenes().buildList();
  if (index >= 0 && static_cast<size_t>(index) < list.size() && levels::levelOfScene(list[index].name) != 0) return index;
  return levels::kMainMenuScene;
}

void Splash::Loading() { engine().scenes().load(levels::kMainMenuScene); }

void Splash::LoadLevel() {}

}  // namespace kelvora
