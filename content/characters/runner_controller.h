#pragma once
// The runner's animator state machine: the boolean parameters the level's components set on
// the chosen character, wired to the humanoid poses.
//
// Parameters and what they show, highest priority first (a higher one wins while it is true):
//   "EndDance"                         the end-of-level dance
//   "Falling" / "FallingSide" / "FallingRight"   forward over a hurdle / off the left / off the right edge
//   "Idle"                             standing at the end of the level
//   "GameIsOn"                         waiting for the tap that starts (or restarts) the run
//   "Kick_1".."Kick_4", "Punch_1"      that move; when it goes false the runner runs again
//   "isGameStarted", "BacktoRun"       running
// With nothing true the character keeps its state; it starts in "Waiting".
#include "engine/anim/animator_controller.h"

namespace kelvora::content {

AnimatorController makeRunnerController();

}  // namespace kelvora::content
