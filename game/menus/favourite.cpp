/*
 * Stores favourites as one preference key per list position and decides which song entries each
 * view shows. The hearts write or delete keys, and FavSongs rereads them whenever it builds its
 * view, so a key has to change before the rebuild. No method here calls FavSongs directly: onFrame
 * and FavRemover click the tab instead. The category operations share categoryView, which also
 * ends the state left by the favourites view.
 */
#include "game/menus/favourite.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {

constexpr float kPanelWidth = 400;
constexpr float kFavouritesHeight = 767;  // up to five favourites
constexpr float kFavouriteRow = 155;      // added per favourite from the sixth on
constexpr int kMarkerAll = 0, kMarkerPopular = 1, kMarkerPop = 2, kMarkerEdm = 3, kMarkerFavourites = 4,
              kMarkerChristmas = 5;

// The sign test comes first, so the cast to size_t never turns a negative index into a huge one.
bool inRange(const std::vector<Object*>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

void Favourite::bindOperations(Bindings<Favourite>& b) {
  b.op("HeartClicked", &Favourite::HeartClicked)
      .op("RedHeartClicked", &Favourite::RedHeartClicked)
      .op("FavRemover", &Favourite::FavRemover)
      .op("FavSongs", &Favourite::FavSongs)
      .op("ResetScroll", &Favourite::ResetScroll)
      .op("AllOn", &Favourite::AllOn)
      .op("Popular", &Favourite::Popular)
      .op("PoP", &Favourite::PoP)
      .op("EDM", &Favourite::EDM)
      .op("Christmas", &Favourite::Christmas);
}

bool Favourite::isFavourite(int position) const {
  return prefsOf(engine()).getInt(keys::indexed(keys::fav, position)) == position;
}

void Favourite::onFirstFrame() {
  if (ALlBtn) ALlBtn->click();
  // Called directly as well, so the full list is set up even when the scene has no All tab.
  AllOn();
  favIsOn = false;
  infav = false;
  for (size_t p = 0; p < redHeartBtn.size(); ++p) setShown(redHeartBtn[p], isFavourite(static_cast<int>(p)));
}

void Favourite::onFrame() {
  if (!infav) return;
  if (favBtn) favBtn->click();
  infavbtn = true;
  infav = false;
}

void Favourite::HeartClicked(int index) {
  // The red heart list bounds the valid positions: an index outside it stores nothing.
  if (!inRange(redHeartBtn, index)) return;
  setShown(redHeartBtn[static_cast<size_t>(index)], true);
  prefsOf(engine()).setInt(keys::indexed(keys::fav, index), index);
}

void Favourite::RedHeartClicked(int index) {
  if (!inRange(redHeartBtn, index)) return;
  setShown(redHeartBtn[static_cast<size_t>(index)], false);
  PrefsStore& prefs = prefsOf(engine());
  const std::string key = keys::indexed(keys::fav, index);
  prefs.deleteKey(key);
  // An open favourites view still shows the removed song, so it is rebuilt now that the key is
  // gone.
  if (favIsOn) {
    prefs.deleteKey(key);
    FavRemover();
  }
}

void Favourite::FavRemover() {
  // Set before the click, so a rebuild started by that click already finds it. It stays set until
  // a category view opens.
  infavbtn = true;
  if (favBtn) favBtn->click();
}

void Favourite::ResetScroll() {
  if (scroller) scroller->setVerticalPosition(1);
}

void Favourite::setPanelHeight(float height) {
  if (panel___1) panel___1->size = {kPanelWidth, height};
}

void Favourite::showOnlyMarker(int marker, int keepMarker) {
  // A keepMarker of -1 equals no index, so every marker is then switched.
  for (size_t i = 0; i < Line__.size(); ++i) {
    const int m = static_cast<int>(i);
    if (m == keepMarker) continue;
    setShown(Line__[i], m == marker);
  }
}

void Favourite::FavSongs() {
  setPanelHeight(kFavouritesHeight);
  favIsOn = true;
  showOnlyMarker(kMarkerFavourites, -1);
  int count = 0;
  float height = kFavouritesHeight;
  for (size_t p = 0; p < levels.size(); ++p) {
    if (isFavourite(static_cast<int>(p))) {
      setShown(levels[p], true);
      ++count;
      // Six favourites give 767 + 155 = 922, eight give 767 + 3 * 155 = 1232.
      if (count >= 6) height += kFavouriteRow;
      setPanelHeight(height);
      if (!infavbtn) ResetScroll();
    } else {
      setShown(levels[p], false);
    }
  }
}

void Favourite::categoryView(float height, int marker, std::string_view tag, int keepMarker) {
  setPanelHeight(height);
  favIsOn = false;
  infavbtn = false;
  ResetScroll();
  showOnlyMarker(marker, keepMarker);
  for (Object* entry : Levels__________1)
    if (entry) setShown(entry, tag.empty() || entry->hasTag(tag));
}

// The heights are constants, not measured from the entries shown, so a change in the number of
// songs under a tag does not alter them.
void Favourite::AllOn() { categoryView(4940, kMarkerAll, {}); }
void Favourite::Popular() { categoryView(1260, kMarkerPopular, "Popular"); }
void Favourite::PoP() { categoryView(1080, kMarkerPop, "Pop", kMarkerPopular); }
void Favourite::EDM() { categoryView(910, kMarkerEdm, "EDM"); }
void Favourite::Christmas() { categoryView(1440, kMarkerChristmas, "christmas"); }

}  // namespace kelvora
