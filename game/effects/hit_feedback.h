#pragma once
// HitFeedback: the look of the run's hit feedback ("Perfect!", the combo, "Missed"), on the UI
// node that holds those signs. PlayerController decides what is shown; this only makes it
// read well:
//  - each new hit replays the flash of every object in `onHit`, each new miss that of every
//    object in `onMiss` (their TweenAnimation, e.g. the Flash preset: pop up, hold, fade), so
//    a sign that stays switched on through a streak still pops at every hit and fades between;
//  - the node sits beside the runner's body on screen, never above it where the track ahead
//    is: on the right of it while there is room, else on the left;
//  - the node is see-through (alpha 0) while no run is on: before the tap, from a fall until
//    the restart tap after a revival, and from the end of the clock (the closing show).
// Reads the run counters and flags of PlayerController, PlayerManager and TileManager; runs in
// the late phase after the cameras have followed the runner.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kelvora {

class UiRect;

class HitFeedback : public Component {
  KELVORA_COMPONENT(HitFeedback)

 public:
  Object* runner = nullptr;  // the runner whose body the signs keep beside
  Object* view = nullptr;    // the object of the camera that draws the run
  std::vector<Object*> onHit;
  std::vector<Object*> onMiss;
  float gap = 24;            // reference pixels between the runner's side and the node
  float bottomMargin = 136;  // reference pixels kept clear at the bottom (the banner and 24)

  int runOrder() const override { return 100; }
  void onFirstFrame() override;
  void onLateFrame() override;

  // Where the runner's chest is on the reference screen (pixels, y up) and how many pixels
  // half its width spans there; false without a runner or a camera.
  bool runnerOnScreen(glm::vec2& chest, float& halfWidth) const;

 private:
  void place(UiRect& rect);

  int hits_ = 0;
  int misses_ = 0;
  bool onRight_ = true;
};

}  // namespace kelvora
