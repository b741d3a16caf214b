#pragma once
// Events: the main menu's and result screens' operations and settings.
#include "engine/core/component.h"

namespace kelvora {

class Events : public Component {
  KELVORA_COMPONENT(Events)

 public:
  static inline bool VibStrength = true;  // vibration on (40/60 ms pulses) or off
  static inline bool lvlcheck = false;    // set once a level was chosen; never cleared
  static inline Events* inst = nullptr;
};

}  // namespace kelvora
