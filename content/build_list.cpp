/*
 * Pairs each scene name with its builder; a scene's position in the vector is its build index.
 */
#include "content/build_list.h"

#include <string>

#include "content/scenes/scenes.h"

namespace kelvora::content {

std::vector<SceneEntry> buildList() {
  std::vector<SceneEntry> list;
  list.push_back({"Loading", buildLoadingScene});
  list.push_back({"MainMenu", buildMainMenuScene});
  list.push_back({"Song Stage", buildLevelScene});
  // Three entries precede these, so "Level 1" lands at index 3.
  for (int n = 1; n <= kLevelCount; ++n) list.push_back({"Level " + std::to_string(n), buildLevelScene});
  return list;
}

}  // namespace kelvora::content
