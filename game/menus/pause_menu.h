#pragma once
// PauseMenu: a level's pause panel. Opening it freezes the game (Events.PauseGame) and pauses
// the level song if it plays; resuming hides the panel, counts down over the frozen game in
// real time (3, 2, 1 by default) and then resumes the game (Events.ResumeGame) and the song.
// Opening the panel again during the count stops the count.
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Text;

class PauseMenu : public Component {
  KELVORA_COMPONENT(PauseMenu)

 public:
  Object* panel = nullptr;      // the pause panel
  Object* countdown = nullptr;  // shown while the count runs
  Text* countText = nullptr;
  int countFrom = 3;            // seconds of real time

  void OpenPause();
  void ResumeCount();
  bool counting() const { return counting_; }

  static void bindOperations(Bindings<PauseMenu>& b);

 private:
  Sequence count();
  bool songPaused_ = false;  // the level song was playing when the panel opened
  bool counting_ = false;
};

}  // namespace kelvora
