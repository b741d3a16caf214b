#pragma once
// Common: the next-song panel of a level's result screens. It offers the next two songs in two
// layouts: the two fixed slots, driven by the active scene's name (in "Level k" slot s stands
// for song (k + s) mod 15), and the song cells, driven by the stored "LEVEL_NUMBER" L (cells
// L + 1 and L + 2, wrapping after 29). Each layout has preview faces; a cell also has its lock
// faces and the unlock by diamonds or by rewarded video. Starting a slot's level stores its
// build index in "Level_Select" for the next pass through the loading scene. The hearts number
// songs by level number (song index + 1): a slot's or a cell's heart stores "fav"+n = n.
//
// A song cell's children by position: 1 play face (unlocked), 2 unlock face (locked), 4 red
// heart (favourite), 5 preview idle face, 6 preview playing face; 0 and 3 have no role here.
// As on the audio manager, the names run against their effects: PauseComp and NEW_Pause_BTN
// start a preview, PlayonComp and NEW_PLAY_BTN stop it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Common : public Component {
  KELVORA_COMPONENT(Common)

 public:
  // --- set in the scene ---
  Object* Play1Btn1 = nullptr;   // first slot: shown while its preview plays
  Object* Pause1Btn1 = nullptr;  // first slot: shown while idle
  Object* Play1Btn2 = nullptr;
  Object* Pause1Btn2 = nullptr;
  Object* Red1 = nullptr;  // heart faces of the two slots
  Object* White1 = nullptr;
  Object* Red2 = nullptr;
  Object* White2 = nullptr;
  Object* Not_Enough_Diamonds = nullptr;  // message with a tween animation
  std::vector<Object*> Levels_Cell;       // one cell per song index (30); the tag "Popular" means priced
  std::vector<int> Level_prices;          // diamonds per song index
  Object* nonet = nullptr;                // message with a tween animation

  void onFirstFrame() override;

  // Fixed slots (index 0 or 1).
  void PauseComp(int index);
  void PlayonComp(int index);
  void InitialBTNstate();
  void WithinLevel(int index);
  void FavLevelCheck();
  void WhiteHeart(int index);
  void RedHeart(int index);

  // Song cells (index is a song index).
  void LevelsChecker();
  void NEW_Pause_BTN(int index);
  void NEW_PLAY_BTN(int index);
  void VIDIO_UNLOCKED_ON_COMPLETE(int index);
  void VIDEO_BUTTON_CHECK(int index);
  void NEW_WHITE_HEART(int index);
  void NEW_RED_HEART(int index);
  void NoConnection();

  static void bindOperations(Bindings<Common>& b);

 private:
  int sceneLevel() const;  // k of "Level k", else 0
  Object* cell(int index) const;
  // The two cells shown after the stored song, nearer first; false when it is no cell's index.
  bool shownCells(int& first, int& second) const;
  bool isShownCell(int index) const;
};

}  // namespace kelvora
