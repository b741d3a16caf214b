#pragma once
// Revive: the revive panel after a fall. While it is up the game is frozen (time scale 0) and a
// countdown of ten real seconds runs; a rewarded video revives the run, refusing or letting
// the time run out ends it.
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Image;
class Text;

class Revive : public Component {
  KELVORA_COMPONENT(Revive)

 public:
  // --- run state (process-wide; listed once in game/state/run_state.cpp) ---
  static inline bool startReviveTime = false;  // the countdown runs
  static inline bool GameEnd = false;          // pulse: the offer ran out or was refused
  static inline bool Revived = false;          // pulse: a rewarded video revived the run
  static inline bool playerIsRevived = false;  // the next tap is a restart tap

  float WaitTime = 10;       // seconds of real time left
  Text* TimerText = nullptr;
  Image* WaitTimeFG = nullptr;
  Object* revivebtn = nullptr;
  Object* noThanks = nullptr;

  void onFirstFrame() override;
  void onFrame() override;

  void VIDEO_REVIVE();
  void YouareRevived();
  void EndHere();
  void SetNothanks();
  void FillBar();

  static void bindOperations(Bindings<Revive>& b);
};

}  // namespace kelvora
