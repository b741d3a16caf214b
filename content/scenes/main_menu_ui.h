#pragma once
// The main menu's song list: one card per song with its number, title and tag, the preview
// faces, the heart and the start button (play, or the lock with its price, or the video badge).
#include <string>

namespace kelvora {
class Engine;
class Object;
class Events;
class MainMenu;
class GameMusic;
}

namespace kelvora::content {

inline constexpr float kSongCardPitch = 140;  // pixels from card to card

// Fills `content` (the list's scroll content) with the cards and wires the per-song lists of
// `events` (playBtn, VidBtn, Level, Level_prices) and `menu` (PlayBtn, PauseBtn).
void buildSongList(Engine& e, Object& content, const GameMusic& library, Events& events, MainMenu& menu);

// "Christmas" for the tag "christmas": tags are shown capitalised.
std::string shownTag(const std::string& tag);

}  // namespace kelvora::content
