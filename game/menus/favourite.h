#pragma once
// Favourite: the main menu's hearts, the favourites view and the category views of the song
// list. A song position p is a favourite while "fav"+p holds p (a heart stores it, the red
// heart deletes it); position 0 always reads as one, so the scene keeps it for no song and
// position p holds level p (song index p - 1), which is how the result screen numbers them.
//
// Views set the list's content size (width 400), the view markers of Line__ and which entries
// show: the favourites view shows the favourite positions of `levels` and grows from 767 by
// 155 for each favourite from the sixth on; the category views filter Levels__________1 by
// tag. Every view but the favourites one scrolls to the top; the favourites view does too
// unless it is being rebuilt by the component itself (infavbtn), so removing a favourite
// keeps the scroll position. Marker indexes of Line__: 0 All, 1 Popular, 2 Pop, 3 EDM,
// 4 favourites, 5 Christmas; PoP leaves marker 1 as it is.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Button;
class ScrollView;
class UiRect;

class Favourite : public Component {
  KELVORA_COMPONENT(Favourite)

 public:
  // --- set in the scene ---
  std::vector<Object*> Line__;              // view markers
  std::vector<Object*> redHeartBtn;         // red heart per list position
  std::vector<Object*> WhiteHeartBtn;       // white hearts; nothing switches them
  std::vector<Object*> levels;              // favourites view entries, by list position
  std::vector<Object*> Levels__________1;   // full list entries, filtered by tag
  Button* favBtn = nullptr;                 // the favourites tab
  bool favIsOn = false;                     // the favourites view is open
  bool infav = false;                       // request: open the favourites view next frame
  Button* ALlBtn = nullptr;                 // the All tab, clicked once on the first frame
  ScrollView* scroller = nullptr;
  UiRect* panel___1 = nullptr;              // the list's content panel

  void onFirstFrame() override;
  void onFrame() override;

  void HeartClicked(int index);
  void RedHeartClicked(int index);
  void FavRemover();
  void FavSongs();
  void ResetScroll();
  void AllOn();
  void Popular();
  void PoP();
  void EDM();
  void Christmas();

  static void bindOperations(Bindings<Favourite>& b);

 private:
  // A category view: `tag` empty shows every entry; `keepMarker` is left as it is.
  void categoryView(float height, int marker, std::string_view tag, int keepMarker = -1);
  void setPanelHeight(float height);
  void showOnlyMarker(int marker, int keepMarker);
  bool isFavourite(int position) const;

  bool infavbtn = false;  // the view is rebuilt by this component: keep the scroll position
};

}  // namespace kelvora
