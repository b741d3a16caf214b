#pragma once
// LevelSongBinding: the level scene's binding of the audio manager's level-song operations to
// the run, so the level's song runs with the level clock: it starts on the frame the run
// starts, pauses while a fall holds the clock, and carries on when the clock runs again.
#include "engine/core/component.h"

namespace kelvora {

class TileManager;

class LevelSongBinding : public Component {
  KELVORA_COMPONENT(LevelSongBinding)

 public:
  TileManager* level = nullptr;
  int song = 0;  // the stored "LEVEL_NUMBER"

  // After the level controller, so a fall's hold is seen in the frame it is taken.
  int runOrder() const override { return 50; }
  void onFrame() override;

 private:
  bool started_ = false;
  bool held_ = false;
};

}  // namespace kelvora
