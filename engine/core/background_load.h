#pragma once
// BackgroundLoad: the handle of a scene built in the background (SceneManager::loadInBackground).
// The scene is built off to the side; the switch to it waits until setAllowSwitch(true).
namespace kelvora {

class BackgroundLoad {
 public:
  // 0 to 0.9 while building, 0.9 while waiting for the switch, 1 once switched.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSwitch() const { return allowSwitch_; }
  void setAllowSwitch(bool allow) { allowSwitch_ = allow; }
  int sceneIndex() const { return index_; }

 private:
  friend class Engine;
  friend class SceneManager;
  int index_ = 0;
  float progress_ = 0;
  bool built_ = false;
  bool done_ = false;
  bool allowSwitch_ = false;
};

}  // namespace kelvora
