#pragma once
// PlayerManager: watches for the tap that starts a run.
#include "engine/core/component.h"

namespace kelvora {

class PlayerManager : public Component {
  KELVORA_COMPONENT(PlayerManager)

 public:
  // --- run state (process-wide) ---
  static inline bool isGameStarted = false;  // the run has started; the runner moves
  static inline bool startTime = false;      // the level clock runs
  static inline bool gameOver = false;       // the level is complete; nothing moves
  static inline int check = 0;               // +1 by the restart tap after a revival
};

}  // namespace kelvora
