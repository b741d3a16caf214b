#pragma once
// PlayerManager: the run-start watcher of a level scene. It holds the level waiting until the
// first tap, then starts the run (the clock and the runner both wait for it); after a revival
// it waits for the tap that restarts the run.
#include <vector>

#include "engine/core/component.h"

namespace kelvora {

class Animator;
class ParticleEmitter;

class PlayerManager : public Component {
  KELVORA_COMPONENT(PlayerManager)

 public:
  // --- run state (process-wide; listed once in game/state/run_state.cpp) ---
  static inline bool isGameStarted = false;  // the run has started; the runner moves
  static inline bool startTime = false;      // the level clock runs
  static inline bool gameOver = false;       // the level is complete; nothing moves
  static inline int check = 0;               // +1 by the restart tap after a revival

  Object* startingText = nullptr;         // the start prompt, visible at load
  ParticleEmitter* StartParticle = nullptr;
  Object* DiamondPanel = nullptr;
  std::vector<Animator*> animator_2;      // one per character
  int CharacterNo = 0;

  // After the swipe detector, before the level controller: the revival that the controller
  // applies clears `Revived` in its frame, and the start prompt must come back in that frame.
  int runOrder() const override { return -5; }
  void onFirstFrame() override;
  void onFrame() override;
};

}  // namespace kelvora
