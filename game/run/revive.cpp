/*
 * Runs the countdown of the revive offer and turns its outcome into shared flags. While
 * startReviveTime is set, onFrame lowers WaitTime; running out raises GameEnd, just as a refusal
 * through EndHere does. YouareRevived raises Revived and playerIsRevived instead.
 */
#include "game/run/revive.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/menus/events.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void Revive::bindOperations(Bindings<Revive>& b) {
  b.op("VIDEO_REVIVE", &Revive::VIDEO_REVIVE)
      .op("YouareRevived", &Revive::YouareRevived)
      .op("EndHere", &Revive::EndHere)
      .op("SetNothanks", &Revive::SetNothanks)
      .op("FillBar", &Revive::FillBar);
}

void Revive::onFirstFrame() { restartTweenAnimation(revivebtn); }

void Revive::onFrame() {
  if (startReviveTime && WaitTime > -0.1f) {
    // Unscaled time is needed because the game is frozen at time scale 0, where scaled time would
    // not advance.
    WaitTime -= static_cast<float>(engine().time().unscaledDeltaTime());
    FillBar();
    // Rounds to the nearest second: 9.6 shows 10 and 9.4 shows 9.
    if (TimerText) TimerText->text = std::to_string(static_cast<int>(std::lround(WaitTime)));
  } else if (WaitTime < 0) {
    engine().time().setTimeScale(1);
    if (AudioManager::instance) AudioManager::instance->LevelSOngStop();
    GameEnd = true;
  }
}

void Revive::FillBar() {
  // The divisor matches the ten-second start value, so 7.5 seconds left fill 0.75 of the image.
  if (WaitTimeFG) WaitTimeFG->setFillAmount(WaitTime / 10);
}

void Revive::VIDEO_REVIVE() { callAdMediator(engine(), "WATCH_VIDEO_TO_REVIVE"); }

void Revive::YouareRevived() {
  playerIsRevived = true;
  engine().time().setTimeScale(1);
  Revived = true;
  // Refills the countdown for another fall; a WaitTime left below 0 would let onFrame raise
  // GameEnd.
  WaitTime = 10;
  if (Events::inst) Events::inst->ShowBanner();
}

void Revive::EndHere() {
  engine().time().setTimeScale(1);
  if (AudioManager::instance) AudioManager::instance->LevelSOngStop();
  GameEnd = true;
}

void Revive::SetNothanks() {
  if (!noThanks) return;
  Object* button = noThanks;
  // Real time: the panel opens with the game frozen.
  Tween::scaleTo(*button, glm::vec3(0.0f), TweenDef{}.over(0.1).inRealTime());
  restartTweenAnimation(button);
}

}  // namespace kelvora
