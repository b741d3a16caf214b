#pragma once
// The main menu's category tabs and the two song lists they switch between. The song list
// (Favourite's panel, cards packed by a stack layout) shows the All and Favourites views; the
// category list (musicselection's containers Popular, Pop, EDM, Rock, Christmas, each with its
// own copies of its songs' cards, kept in step with the song list's cards) shows a category.
// Every tab drives both components: Favourite's view (for Rock, which Favourite has no view of,
// All), musicselection's container and SetProperties, which lights the tab. The markers of
// Favourite's views are the same highlights, so both always agree on the lit tab.
//
// Layout, y up: the two rows of tabs 880..1080, the lists 156..868 (their cut edges 16 px clear
// of the tabs and of the bottom bar).
namespace kelvora {
class Engine;
class Object;
class Events;
class MainMenu;
class Favourite;
class GameMusic;
}

namespace kelvora::content {

inline constexpr float kSongListCentreY = 512;
inline constexpr float kSongListHeight = 712;

// `songList` is the list already filled by buildSongList; `main` the menu's panel.
void buildCategoryTabs(Engine& e, Object& main, Object& songList, const GameMusic& library, Events& events,
                       MainMenu& menu, Favourite& favourite);

}  // namespace kelvora::content
