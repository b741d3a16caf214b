#pragma once
// PauseMenu: a level's pause panel. Opening it freezes the game (Events.PauseGame) and pauses
// the level song if it plays; resuming hides the panel, counts down over the frozen game in
// real time (3, 2, 1 by default) and then resumes the game (Events.ResumeGame) and the song.
// Opening the panel again during the count stops the count.
//
// Without the button: Escape (unless it backed out of a panel that frame) and the gamepad's
// Start press the pause button whenever it could be pressed: shown, the runner not fallen, the
// level not complete, the panel not open. Losing the window's focus or minimising (the app's
// focus and pause notifications) opens the panel at once during a run, that is once the first
// tap started it; before it, after a fall and on the result screens nothing pauses.
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Button;
class Text;

class PauseMenu : public Component {
  KELVORA_COMPONENT(PauseMenu)

 public:
  Object* panel = nullptr;      // the pause panel
  Object* countdown = nullptr;  // shown while the count runs
  Text* countText = nullptr;
  int countFrom = 3;            // seconds of real time
  Button* pauseButton = nullptr;  // the in-run button that opens the panel

  void onFrame() override;
  void onAppFocus(bool focused) override;
  void onAppPause(bool paused) override;

  void OpenPause();
  void ResumeCount();
  bool counting() const { return counting_; }
  // The pause button could be pressed now (see above).
  bool mayPause() const;
  // A run is on: mayPause, and the first tap has started it.
  bool runGoingOn() const;

  static void bindOperations(Bindings<PauseMenu>& b);

 private:
  Sequence count();
  bool songPaused_ = false;  // the level song was playing when the panel opened
  bool counting_ = false;
};

}  // namespace kelvora
