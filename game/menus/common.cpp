/*
 * Offers the next two songs in two parallel ways that share the stored hearts and unlocks. The
 * slot methods that take an index work from the active scene's level and do nothing outside a
 * level scene. The cell methods for hearts and previews work from the stored level number and
 * ignore a cell that is not one of the two shown. An unlock starts in VIDIO_UNLOCKED_ON_COMPLETE,
 * which goes on to a diamond payment or to a rewarded video, depending on the cell's tag.
 */
#include "game/menus/common.h"

#include <tuple>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/menus/level_numbering.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {

// Roles of a song cell's children, by position.
constexpr size_t kPlayFace = 1;
constexpr size_t kUnlockFace = 2;
constexpr size_t kRedHeart = 4;
constexpr size_t kPreviewIdle = 5;
constexpr size_t kPreviewPlaying = 6;

Object* childAt(Object* o, size_t n) { return o ? o->child(n) : nullptr; }

void startPreview(int song) {
  if (AudioManager* am = AudioManager::instance) am->PauseOnMainMenu(song);
}

void stopPreview(int song) {
  if (AudioManager* am = AudioManager::instance) am->PlayonMainMenu(song);
}

}  // namespace

void Common::bindOperations(Bindings<Common>& b) {
  b.op("PauseComp", &Common::PauseComp)
      .op("PlayonComp", &Common::PlayonComp)
      .op("InitialBTNstate", &Common::InitialBTNstate)
      .op("WithinLevel", &Common::WithinLevel)
      .op("FavLevelCheck", &Common::FavLevelCheck)
      .op("WhiteHeart", &Common::WhiteHeart)
      .op("RedHeart", &Common::RedHeart)
      .op("NEW_WHITE_HEART", &Common::NEW_WHITE_HEART)
      .op("NEW_RED_HEART", &Common::NEW_RED_HEART)
      .op("LevelsChecker", &Common::LevelsChecker)
      .op("NEW_Pause_BTN", &Common::NEW_Pause_BTN)
      .op("NEW_PLAY_BTN", &Common::NEW_PLAY_BTN)
      .op("VIDIO_UNLOCKED_ON_COMPLETE", &Common::VIDIO_UNLOCKED_ON_COMPLETE)
      .op("VIDEO_BUTTON_CHECK", &Common::VIDEO_BUTTON_CHECK)
      .op("NoConnection", &Common::NoConnection);
}

void Common::onFirstFrame() {
  FavLevelCheck();
  LevelsChecker();
}

int Common::sceneLevel() const { return levels::levelOfScene(engine().scenes().activeName()); }

// Gives null for an index outside the list, so callers may pass one unchecked; an entry can itself
// be null too.
Object* Common::cell(int index) const {
  return index >= 0 && static_cast<size_t>(index) < Levels_Cell.size() ? Levels_Cell[index] : nullptr;
}

bool Common::shownCells(int& first, int& second) const {
  // The stored number has to be an existing cell's index; otherwise first and second stay
  // untouched and the callers give up.
  const int L = prefsOf(engine()).getInt(keys::LEVEL_NUMBER);
  if (L < 0 || static_cast<size_t>(L) >= Levels_Cell.size()) return false;
  std::tie(first, second) = levels::nextSongCells(L);
  return true;
}

// --- fixed slots ---

void Common::PauseComp(int index) {
  // Level 0 means the active scene is no level, so there is no song to preview.
  const int k = sceneLevel();
  if (k == 0 || (index != 0 && index != 1)) return;
  setShown(index == 0 ? Play1Btn1 : Play1Btn2, true);
  setShown(index == 0 ? Pause1Btn1 : Pause1Btn2, false);
  startPreview(levels::slotSong(k, index));
}

void Common::PlayonComp(int index) {
  const int k = sceneLevel();
  if (k == 0 || (index != 0 && index != 1)) return;
  // Same guard as in PauseComp; the faces are then set the opposite way round before the preview
  // stops.
  setShown(index == 0 ? Play1Btn1 : Play1Btn2, false);
  setShown(index == 0 ? Pause1Btn1 : Pause1Btn2, true);
  stopPreview(levels::slotSong(k, index));
}

// Changes the faces alone: a preview that is sounding is not stopped here.
void Common::InitialBTNstate() {
  setShown(Pause1Btn1, true);
  setShown(Pause1Btn2, true);
  setShown(Play1Btn1, false);
  setShown(Play1Btn2, false);
}

void Common::WithinLevel(int index) {
  const int k = sceneLevel();
  if (k == 0 || (index != 0 && index != 1)) return;
  // Only stores the choice; no scene is loaded here.
  prefsOf(engine()).setInt(keys::Level_Select, levels::slotBuildIndex(k, index));
}

// The two slots' hearts: slot s stands for level slotSong(k, s) + 1.
void Common::FavLevelCheck() {
  const int k = sceneLevel();
  if (k == 0) return;
  PrefsStore& prefs = prefsOf(engine());
  for (int slot = 0; slot < 2; ++slot) {
    const int m = levels::slotSong(k, slot) + 1;
    // A heart is on when its key holds its own level number: level 3 is a favourite when the
    // stored value is 3, and any other value hides the red face.
    setShown(slot == 0 ? Red1 : Red2, prefs.getInt(keys::indexed(keys::fav, m)) == m);
  }
}

void Common::WhiteHeart(int index) {
  const int k = sceneLevel();
  if (k == 0 || (index != 0 && index != 1)) return;
  const int m = levels::slotSong(k, index) + 1;
  // Face and store change in the same call, so a later FavLevelCheck draws the same heart.
  setShown(index == 0 ? Red1 : Red2, true);
  prefsOf(engine()).setInt(keys::indexed(keys::fav, m), m);
}

void Common::RedHeart(int index) {
  const int k = sceneLevel();
  if (k == 0 || (index != 0 && index != 1)) return;
  const int m = levels::slotSong(k, index) + 1;
  setShown(index == 0 ? Red1 : Red2, false);
  // Removing the key, rather than storing some other number, is what marks the level as no
  // favourite.
  prefsOf(engine()).deleteKey(keys::indexed(keys::fav, m));
}

// --- song cells ---

bool Common::isShownCell(int index) const {
  int first = 0, second = 0;
  return shownCells(first, second) && (index == first || index == second);
}

void Common::NEW_WHITE_HEART(int index) {
  // A heart press counts only for the two cells on offer, even if the index names another existing
  // cell.
  if (!isShownCell(index)) return;
  setShown(childAt(cell(index), kRedHeart), true);
  prefsOf(engine()).setInt(keys::indexed(keys::fav, index + 1), index + 1);
}

void Common::NEW_RED_HEART(int index) {
  if (!isShownCell(index)) return;
  setShown(childAt(cell(index), kRedHeart), false);
  prefsOf(engine()).deleteKey(keys::indexed(keys::fav, index + 1));
}

void Common::LevelsChecker() {
  int first = 0, second = 0;
  if (!shownCells(first, second)) return;
  // Both cells are checked before either is touched, so a missing one leaves the panel as it was
  // instead of half set up.
  if (!cell(first) || !cell(second)) return;
  PrefsStore& prefs = prefsOf(engine());
  for (int j : {first, second}) {
    Object* c = cell(j);
    // Switches the pair on but hides no other cell, so the rest keep the state they had.
    c->setActive(true);
    setShown(childAt(c, kPreviewIdle), true);
    setShown(childAt(c, kPreviewPlaying), false);
    setShown(childAt(c, kRedHeart), prefs.getInt(keys::indexed(keys::fav, j + 1)) == j + 1);
    // Song 7 is open when its key holds 7, the value VIDEO_BUTTON_CHECK stores. The play and
    // unlock faces are set from this one flag, so they are opposites.
    const bool open = prefs.getInt(keys::indexed(keys::LevelUnlocked, j)) == j;
    setShown(childAt(c, kPlayFace), open);
    setShown(childAt(c, kUnlockFace), !open);
  }
}

void Common::NEW_Pause_BTN(int index) {
  int first = 0, second = 0;
  if (!shownCells(first, second) || (index != first && index != second)) return;
  // Unlike the fixed slots, starting one cell's preview also puts the other back to idle, so at
  // most one of the pair looks as if it is playing.
  const int other = index == first ? second : first;
  setShown(childAt(cell(index), kPreviewPlaying), true);
  setShown(childAt(cell(index), kPreviewIdle), false);
  setShown(childAt(cell(other), kPreviewIdle), true);
  setShown(childAt(cell(other), kPreviewPlaying), false);
  startPreview(index);
}

void Common::NEW_PLAY_BTN(int index) {
  int first = 0, second = 0;
  // Only the given cell's faces change, since starting a preview has already set the other to
  // idle.
  if (!shownCells(first, second) || (index != first && index != second)) return;
  setShown(childAt(cell(index), kPreviewIdle), true);
  setShown(childAt(cell(index), kPreviewPlaying), false);
  stopPreview(index);
}

void Common::VIDIO_UNLOCKED_ON_COMPLETE(int index) {
  Object* c = cell(index);
  if (!c) return;
  PrefsStore& prefs = prefsOf(engine());
  // The index is stored before the branch because the video request below is given none.
  prefs.setInt(keys::LEVEL_INDEX, index);
  if (c->hasTag("Popular")) {
    VIDEO_BUTTON_CHECK(prefs.getInt(keys::LEVEL_INDEX));
  } else if (AdsManager* ads = AdsManager::Instance(engine())) {
    ads->WATCH_VIDEO_ON_LEVEL_COMPLETE_LEVEL_UNLOCK();
  }
}

void Common::VIDEO_BUTTON_CHECK(int index) {
  // Besides a missing cell this rules out a negative index, which the cast to size_t further down
  // relies on.
  Object* c = cell(index);
  if (!c) return;
  PrefsStore& prefs = prefsOf(engine());
  if (c->hasTag("Popular")) {
    const int balance = prefs.getInt(keys::InGameDiamonds);
    // A priced cell with no entry in the price list costs 0. With a price of 50, a balance of 50
    // pays and leaves 0, while 49 shows the message and returns before anything is changed.
    const int price = static_cast<size_t>(index) < Level_prices.size() ? Level_prices[index] : 0;
    if (price > balance) {
      setShown(Not_Enough_Diamonds, true);
      restartTweenAnimation(Not_Enough_Diamonds);
      return;
    }
    prefs.addInt(keys::InGameDiamonds, -price);
  }
  // Reached after a payment, or directly for a cell without the tag, which costs nothing here.
  setShown(childAt(c, kPlayFace), true);
  setShown(childAt(c, kUnlockFace), false);
  prefs.setInt(keys::indexed(keys::LevelUnlocked, index), index);
}

void Common::NoConnection() {
  setShown(nonet, true);
  restartTweenAnimation(nonet);
}

}  // namespace kelvora
