#pragma once
// PlayerController: the runner's component: hit judgement, scoring and the run's counters.
#include "engine/core/component.h"

namespace kelvora {

class PlayerController : public Component {
  KELVORA_COMPONENT(PlayerController)

 public:
  // --- run state (process-wide) ---
  static inline bool GameisEnded = false;  // the runner fell: no forward motion, no steering
  static inline bool thisisENd = false;    // the run's diamonds are still to be paid
  static inline int HitCounter = 0;
  static inline int MissedCounter = 0;
  static inline int MaxCombo = 0;
  static inline int _Score = 0;
  static inline bool onHit = false;        // a cube was broken (beat lights)
};

}  // namespace kelvora
