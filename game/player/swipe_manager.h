#pragma once
// SwipeManager: once per frame turns the pointer (the first touch, or the primary mouse button)
// into one-frame pulses: `tap` when a press begins, and one direction when a press has been
// dragged more than 100 pixels. Only `tap` has a reader (the run start); the directions are
// published all the same.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kelvora {

class SwipeManager : public Component {
  KELVORA_COMPONENT(SwipeManager)

 public:
  // --- input pulses (process-wide; in game/state/run_state.cpp), each true for one frame at most ---
  static inline bool tap = false;
  static inline bool swipeLeft = false;
  static inline bool swipeRight = false;
  static inline bool swipeUp = false;
  static inline bool swipeDown = false;

  bool isDraging = false;
  glm::vec2 startTouch{0.0f};  // pixels, y up
  glm::vec2 swipeDelta{0.0f};

  // Before every reader, so a pulse raised this frame is seen this frame by all of them.
  int runOrder() const override { return -50; }
  void onFrame() override;
  void Reset();
};

}  // namespace kelvora
