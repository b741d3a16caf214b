#pragma once
// The game's scenes by build index. Every scene-loading operation relies on this order:
//   0 "Loading", 1 "MainMenu", 2 "Song Stage" (a song scene before "Level 1"),
//   3..17 "Level 1".."Level 15" (the scene of level n sits at build index n + 2).
// Build indices 2..7 form the pool of song scenes drawn at random, 8 and 9 the christmas pool.
#include <vector>

#include "engine/core/scene_manager.h"

namespace kelvora::content {

inline constexpr int kLoadingScene = 0;
inline constexpr int kMainMenuScene = 1;
inline constexpr int kFirstLevelScene = 3;  // "Level 1"
inline constexpr int kLevelCount = 15;

std::vector<SceneEntry> buildList();

}  // namespace kelvora::content
