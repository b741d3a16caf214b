#pragma once
// The game's scenes by build index. Every scene-loading operation relies on this order:
//   0 "Loading", 1 "MainMenu", 2 "Song Stage" (a song scene before "Level 1"),
//   3..17 "Level 1".."Level 15" (the scene of level n sits at build index n + 2).
// Build indices 2..7 form the pool of song scenes drawn at random, 8 and 9 the christmas pool.
#include <vector>

#include "engine/core/scene_manager.h"
#include "game/menus/level_numbering.h"

namespace kelvora::content {

// The order itself is the menus' (game/menus/level_numbering.h), which load by these indices.
inline constexpr int kLoadingScene = levels::kLoadingScene;
inline constexpr int kMainMenuScene = levels::kMainMenuScene;
inline constexpr int kFirstLevelScene = levels::levelBuildIndex(1);  // "Level 1"
inline constexpr int kLevelCount = levels::kLevelScenes;

std::vector<SceneEntry> buildList();

}  // namespace kelvora::content
