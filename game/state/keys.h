#pragma once
// The keys of the preferences store: everything the game remembers between launches.
// Flags of the form prefix+index hold the index itself when set; since a missing integer key
// reads 0, index 0 always counts as set.
#include <string>
#include <string_view>

namespace kelvora::keys {

inline constexpr std::string_view InGameDiamonds = "InGameDiamonds";  // diamond balance
inline constexpr std::string_view HighScore = "HighScore";            // best run score ever
inline constexpr std::string_view SelectedPlayer = "SelectedPlayer";  // chosen character index
inline constexpr std::string_view PurchasedCharacter = "PurchasedCharacter";  // + n: n when owned
inline constexpr std::string_view characterPurchased = "characterPurchased";  // + n: 1 when owned (carousel)
inline constexpr std::string_view Coins = "Coins";                     // carousel coin total
inline constexpr std::string_view LEVEL_NUMBER = "LEVEL_NUMBER";       // song index to play
inline constexpr std::string_view LevelUnlocked = "LevelUnlocked";     // + i: i when song i is unlocked
inline constexpr std::string_view VideoUnlock = "VideoUnlock";         // song awaiting a video (menu)
inline constexpr std::string_view LEVEL_INDEX = "LEVEL_INDEX";         // song awaiting a video (results)
inline constexpr std::string_view Level_Select = "Level_Select";       // build index the loader opens
inline constexpr std::string_view Song = "Song";                       // last preview started
inline constexpr std::string_view VibBool = "VibBool";                 // vibration: 2 on, 1 off
inline constexpr std::string_view MusicBool = "MusicBool";             // music: 0 on, 1 off
inline constexpr std::string_view SoundBool = "SoundBool";             // button sound: 0 on, 1 off
inline constexpr std::string_view soundmute12345 = "soundmute12345";   // 1 once the sound switch was touched
inline constexpr std::string_view fav = "fav";                         // + n: n while a favourite
inline constexpr std::string_view timeSet = "timeSet";                 // text: start of the gift period
inline constexpr std::string_view ReduceFlashing = "ReduceFlashing";   // reduce flashing: 1 on, 0 (or missing) off
inline constexpr std::string_view OwnSongHighScore = "OwnSongHighScore:";  // + a song file's hash: its best score

// A prefix+index key: indexed(LevelUnlocked, 3) is "LevelUnlocked3".
inline std::string indexed(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

}  // namespace kelvora::keys
