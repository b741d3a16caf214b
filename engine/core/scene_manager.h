#pragma once
// SceneManager: the build list (scene builders by index, with names), the active scene, and
// pending loads. A load asked for during a frame is applied at the end of that frame. A
// background load builds the next scene off to the side and switches only once allowed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/background_load.h"

namespace kelvora {

class Engine;

struct SceneEntry {
  std::string name;
  std::function<void(Engine&)> build;  // creates the scene's objects and wires their fields
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void setBuildList(std::vector<SceneEntry> list) { list_ = std::move(list); }
  const std::vector<SceneEntry>& buildList() const { return list_; }
  int sceneCount() const { return static_cast<int>(list_.size()); }

  // Replaces the current scene at the end of this frame. An unknown index is ignored (logged).
  void load(int index);
  // Builds the scene in the background; the switch waits for setAllowSwitch(true).
  std::shared_ptr<BackgroundLoad> loadInBackground(int index);

  int activeIndex() const { return activeIndex_; }
  const std::string& activeName() const;
  // While a builder runs: the scene it builds (a background build runs while another scene is
  // still active). Otherwise the active scene's name.
  const std::string& buildingName() const;

 private:
  friend class Engine;
  Engine& engine_;
  std::vector<SceneEntry> list_;
  int activeIndex_ = -1;
  int pendingIndex_ = -1;
  int buildingIndex_ = -1;
  std::shared_ptr<BackgroundLoad> background_;
};

}  // namespace kelvora
