/*
 * Records which scene to load next, directly or in the background, and answers name queries;
 * nothing here builds or switches a scene.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"

namespace kelvora {

void SceneManager::load(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::error("scene index " + std::to_string(index) + " is not in the build list");
    return;
  }
  // One slot, so the last request wins: load(1) then load(2) leaves 2 pending.
  pendingIndex_ = index;
}

std::shared_ptr<BackgroundLoad> SceneManager::loadInBackground(int index) {
  auto handle = std::make_shared<BackgroundLoad>();
  handle->index_ = index;
  if (index < 0 || index >= sceneCount()) {
    Log::error("scene index " + std::to_string(index) + " is not in the build list");
    return handle;  // never progresses
  }
  // Takes the place of any earlier handle, which its caller may still hold.
  background_ = handle;
  return handle;
}

const std::string& SceneManager::activeName() const {
  // Static because a reference to it is returned.
  static const std::string none;
  return activeIndex_ >= 0 && activeIndex_ < sceneCount() ? list_[static_cast<size_t>(activeIndex_)].name : none;
}

const std::string& SceneManager::buildingName() const {
  if (buildingIndex_ >= 0 && buildingIndex_ < sceneCount()) return list_[static_cast<size_t>(buildingIndex_)].name;
  return activeName();
}

}  // namespace kelvora
