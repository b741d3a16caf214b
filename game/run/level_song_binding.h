#pragma once
// LevelSongBinding: the level scene's binding of the audio manager's level-song operations to
// the run, so the level's song runs with the level clock: it starts on the frame the run
// starts, pauses while a fall holds the clock, and carries on when the clock runs again. With a
// song of the player's (ownSong) the same happens to that clip on the level-song source.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace kelvora {

class AudioManager;
class TileManager;

class LevelSongBinding : public Component {
  KELVORA_COMPONENT(LevelSongBinding)

 public:
  TileManager* level = nullptr;
  int song = 0;  // the stored "LEVEL_NUMBER"
  std::shared_ptr<AudioClip> ownSong;  // set: this clip plays on the level-song source instead

  // After the level controller, so a fall's hold is seen in the frame it is taken.
  int runOrder() const override { return 50; }
  void onFrame() override;

 private:
  void start(AudioManager& am);
  void pause(AudioManager& am);
  void resume(AudioManager& am);

  bool started_ = false;
  bool held_ = false;
};

}  // namespace kelvora
