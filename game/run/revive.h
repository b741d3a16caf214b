#pragma once
// Revive: the revive offer after a fall.
#include "engine/core/component.h"

namespace kelvora {

class Revive : public Component {
  KELVORA_COMPONENT(Revive)

 public:
  // --- run state (process-wide) ---
  static inline bool startReviveTime = false;  // the countdown runs
  static inline bool GameEnd = false;          // pulse: the offer ran out or was refused
  static inline bool Revived = false;          // pulse: a rewarded video revived the run
  static inline bool playerIsRevived = false;  // the next tap is a restart tap
};

}  // namespace kelvora
