#pragma once
// SwipeManager: turns the first touch (or the mouse) into tap and swipe pulses.
#include "engine/core/component.h"

namespace kelvora {

class SwipeManager : public Component {
  KELVORA_COMPONENT(SwipeManager)

 public:
  // --- input pulses (process-wide), raised for one frame ---
  static inline bool tap = false;
  static inline bool swipeLeft = false;
  static inline bool swipeRight = false;
  static inline bool swipeUp = false;
  static inline bool swipeDown = false;
};

}  // namespace kelvora
