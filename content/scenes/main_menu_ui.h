#pragma once
// The main menu's song list: one card per song with its number, title and tag, the preview
// faces, the heart and the start button (play, or the lock with its price, or the video badge).
#include <string>

namespace kelvora {
class ScrollView;
class Engine;
class Object;
class Events;
class MainMenu;
class Favourite;
class GameMusic;
struct SongInfo;
}

namespace kelvora::content {

inline constexpr float kSongCardHeight = 112;  // pixels
inline constexpr float kSongCardPitch = 124;   // pixels from card to card

// The faces of one song card that change with the song's state.
struct SongCardFaces {
  Object* card = nullptr;
  Object* previewing = nullptr;  // shown while the preview plays (with its stop button)
  Object* preview = nullptr;     // the preview button, shown while it does not
  Object* whiteHeart = nullptr;  // the heart button, always there
  Object* redHeart = nullptr;    // the favourite's heart, over it
  Object* play = nullptr;        // start, once unlocked
  Object* unlock = nullptr;      // the lock with its price, or the video badge
};

// One card named "Song<index>" under `parent` at `y` (its centre, pixels below the parent's
// top), its buttons bound to `events`, `menu` and `favourite` (the heart of song i is list
// position i + 1).
SongCardFaces buildSongCard(Engine& e, Object& parent, const SongInfo& info, int index, float y, Events& events,
                            MainMenu& menu, Favourite& favourite);

// Fills `content` (the list's scroll content) with the cards and wires the per-song lists of
// `events` (playBtn, VidBtn, Level, Level_prices), `menu` (PlayBtn, PauseBtn) and `favourite`
// (hearts and entries; position 0 holds no song).
void buildSongList(Engine& e, Object& content, const GameMusic& library, Events& events, MainMenu& menu,
                   Favourite& favourite);

// A list of cards ends at its last shown card with room under it, whatever height the content
// is given.
void fitToCards(ScrollView& list);

// "Christmas" for the tag "christmas": tags are shown capitalised.
std::string shownTag(const std::string& tag);

}  // namespace kelvora::content
