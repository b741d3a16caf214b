#pragma once
// Song and level numbering, and the scene build order the loading operations rely on:
//   build index 0 the loading scene, 1 "MainMenu", 2..7 the song-scene pool drawn at random,
//   8 and 9 the christmas pool, 3..17 the level scenes "Level 1".."Level 15" (level n at n + 2).
// A song index is 0-based (0..29); the level number is the song index + 1.
#include <charconv>
#include <string_view>
#include <utility>

namespace kelvora::levels {

inline constexpr int kLoadingScene = 0;
inline constexpr int kMainMenuScene = 1;
inline constexpr int kSongPoolFirst = 2;      // inclusive
inline constexpr int kSongPoolEnd = 8;        // exclusive
inline constexpr int kChristmasPoolFirst = 8;
inline constexpr int kChristmasPoolEnd = 10;  // exclusive
inline constexpr int kLevelScenes = 15;       // "Level 1".."Level 15"
inline constexpr int kSongCount = 30;         // songs the next-song panel knows

inline constexpr std::string_view kMainMenuName = "MainMenu";

// k for a scene named "Level k" (1..15), else 0.
inline int levelOfScene(std::string_view name) {
  constexpr std::string_view prefix = "Level ";
  if (!name.starts_with(prefix)) return 0;
  const std::string_view digits = name.substr(prefix.size());
  int k = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.starts_with('0')) return 0;
  return k >= 1 && k <= kLevelScenes ? k : 0;
}

// The build index of the scene of level n.
inline constexpr int levelBuildIndex(int n) { return n + 2; }

// The song index of fixed slot `slot` (0 or 1) in the scene of level k: level ((k + s) mod 15) + 1.
inline constexpr int slotSong(int k, int slot) { return (k + slot) % kLevelScenes; }
inline constexpr int slotBuildIndex(int k, int slot) { return levelBuildIndex(slotSong(k, slot) + 1); }

// The two song cells the next-song panel shows after song L, nearer first; wraps after 29.
inline constexpr std::pair<int, int> nextSongCells(int L) {
  return {(L + 1) % kSongCount, (L + 2) % kSongCount};
}

}  // namespace kelvora::levels
