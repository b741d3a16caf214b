/*
 * Switches the preview faces so that at most one song shows as playing, and passes starts and
 * stops to the audio manager. Each pass walks PlayBtn, whose length sets the valid song indexes; a
 * shorter PauseBtn is tolerated.
 */
#include "game/menus/main_menu.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/audio/audio_manager.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void MainMenu::bindOperations(Bindings<MainMenu>& b) {
  b.op("PlayLastSong", &MainMenu::PlayLastSong)
      .op("PauseSOng", &MainMenu::PauseSOng)
      .op("PlaySong", &MainMenu::PlaySong)
      .op("RemoveAllPrefs", &MainMenu::RemoveAllPrefs);
}

void MainMenu::onFirstFrame() { PlayLastSong(); }

void MainMenu::PlayLastSong() {
  if (engine().scenes().activeName() != "MainMenu") return;
  // With nothing stored the key reads 0, so the first song plays.
  const int song = prefsOf(engine()).getInt(keys::Song);
  for (size_t i = 0; i < PlayBtn.size(); ++i) {
    const bool current = static_cast<int>(i) == song;
    setShown(PlayBtn[i], current);
    if (i < PauseBtn.size()) setShown(PauseBtn[i], !current);
    if (current && AudioManager::instance) AudioManager::instance->PauseOnMainMenu(static_cast<int>(i));
  }
}

// An index that matches no row turns all faces to not playing, but starts and stores nothing.
void MainMenu::PauseSOng(int Index) {
  for (size_t i = 0; i < PlayBtn.size(); ++i) {
    const bool current = static_cast<int>(i) == Index;
    setShown(PlayBtn[i], current);
    if (i < PauseBtn.size()) setShown(PauseBtn[i], !current);
    if (current) {
      if (AudioManager::instance) AudioManager::instance->PauseOnMainMenu(Index);
      prefsOf(engine()).setInt(keys::Song, Index);
    }
  }
}

// The stored song is kept, so a stopped preview starts again when the menu next opens.
void MainMenu::PlaySong(int Index) {
  for (size_t i = 0; i < PlayBtn.size(); ++i) {
    setShown(PlayBtn[i], false);
    if (i < PauseBtn.size()) setShown(PauseBtn[i], true);
    if (static_cast<int>(i) == Index && AudioManager::instance) AudioManager::instance->PlayonMainMenu(Index);
  }
}

void MainMenu::RemoveAllPrefs() {
  prefsOf(engine()).deleteAll();
  // Reloading the scene makes its components start again from the emptied preferences.
  engine().scenes().load(engine().scenes().activeIndex());
}

}  // namespace kelvora
