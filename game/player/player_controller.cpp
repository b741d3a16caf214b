/*
 * Turns the trigger volumes the runner enters into score, combo, animation, sound and vibration.
 * onTriggerEntered passes a known tag to its handler; move handlers raise an animator parameter at
 * once and lower it later through a delayed call or a sequence. A fall stops the run through flags
 * here and in TileManager, and game over follows after a wait. onFrame lowers the flags of this
 * class again while Revive::Revived holds.
 */
#include "game/player/player_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/device/device_services.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/menus/events.h"
#include "game/player/explosion.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"
#include "game/state/keys.h"
#include "game/state/run_state.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {
constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

// callLater refers to DoVibrateReady, originalSpeed and Punch by these strings, so a rename has to
// change both places.
void PlayerController::bindOperations(Bindings<PlayerController>& b) {
  b.op("OnNothanksButton", &PlayerController::OnNothanksButton)
      .op("DoVibrateReady", &PlayerController::DoVibrateReady)
      .op("originalSpeed", &PlayerController::originalSpeed)
      .op("Punch", &PlayerController::Punch);
}

Animator* PlayerController::chosen() const {
  return animatorAt(animator, CharacterNo);
}

void PlayerController::onCreate() {
  resetRunState(ResetPoint::PlayerCreated);
  CharacterNo = prefsOf(engine()).getInt(keys::SelectedPlayer);
  setShown(MissedSprite, false);
  setShown(PerfectSprite, false);
  if (comboText) setShown(&comboText->object(), false);
}

void PlayerController::onFirstFrame() {
  const int selected = prefsOf(engine()).getInt(keys::SelectedPlayer);
  // A saved number outside the list shows no character instead of reading past the end.
  if (selected >= 0 && static_cast<size_t>(selected) < CharacterOnScreen.size())
    setShown(CharacterOnScreen[static_cast<size_t>(selected)], true);
  if (perfectParticle) {
    perfectParticle->setEmitting(false);
    perfectParticle->startColor = kYellow;
  }
  engine().time().setTimeScale(1.2);
  setAnimatorEnabled(chosen(), true);
  setAnimatorEnabled(Missed, false);
  if (engine().scenes().activeName() == "Level 4") setShown(Rightlightslvl4, false);
}

void PlayerController::onPhysicsStep() {
  // Despite its name, "GameIsOn" is raised while the run has not started or is over; the running
  // state is "isGameStarted", raised in onFrame.
  if (!PlayerManager::isGameStarted || PlayerManager::gameOver) setAnimatorBool(chosen(), "GameIsOn", true);
}

void PlayerController::onFrame() {
  if (!PlayerManager::isGameStarted || PlayerManager::gameOver) return;
  setAnimatorBool(chosen(), "isGameStarted", true);
  // PlayerMovement stands still while GameisEnded is set, so clearing it here is what lets the
  // runner move again after a revival.
  if (Revive::Revived) {
    thisisENd = false;
    GameisEnded = false;
  }
  if (Events::VibStrength) {
    Vibstren = 40;
    EndVib = 60;
  } else {
    // With vibration off the calls still happen, but with a length of 0 ms.
    Vibstren = EndVib = 0;
  }
}

// --- trigger judgement ---

void PlayerController::onTriggerEntered(Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag == "Stop") fall("Falling", true);
  if (tag == "FallingSide") fall("FallingSide", false);
  if (tag == "FallingSideRight") fall("FallingRight", false);
  if (tag == "Obstacle") cubeBroken(other.object());
  if (tag == "Anim_Kick" || tag == "Anim_Kick2" || tag == "Anim_Kick3" || tag == "Anim_Kick4" || tag == "Punch_1")
    moveCue(tag);
  if (tag == "Combo_1") hit();
  if (tag == "Missed") miss();
  // Written after the handlers have run, so the text already counts this volume: the fourth hit in
  // a row shows "x4", and a miss writes "x0".
  if (comboText) comboText->text = "x" + std::to_string(comboCounter);
}

void PlayerController::onTriggerLeft(Collider& other) {
  const std::string& tag = other.object().tag();
  // Only kicks 2 to 4 end on leaving their volume. They also end through kickEnd after 0.5 s, and
  // whichever comes second sets the same values again. Kick_1 and Punch_1 rely on their delayed
  // calls alone.
  const char* parameter = tag == "Anim_Kick2" ? "Kick_2" : tag == "Anim_Kick3" ? "Kick_3" : tag == "Anim_Kick4" ? "Kick_4" : nullptr;
  if (!parameter) return;
  setAnimatorBool(chosen(), "BacktoRun", true);
  setAnimatorBool(chosen(), parameter, false);
}

void PlayerController::vibrate(int milliseconds) {
  if (DeviceServices* device = engine().service<DeviceServices>()) device->vibrate(milliseconds);
}

void PlayerController::fall(std::string_view parameter, bool vibrateForIt) {
  TileManager::ReviveEligible = true;
  thisisENd = true;
  GameisEnded = true;
  TileManager::StopTime = true;
  if (vibrateForIt) vibrate(EndVib);
  setAnimatorBool(chosen(), parameter, true);
  setAnimatorBool(chosen(), "BacktoRun", false);
  stopAllSequences();  // a pending kick end or Missed hiding does not happen; delayed calls do
  // Has to come after stopAllSequences, which would otherwise stop this one too. A second fall
  // volume entered during the wait stops the first Falled and starts the 2.5 s afresh.
  startSequence(Falled(), "Falled");
}

Sequence PlayerController::Falled() {
  co_await waitSeconds(2.5);
  TileManager::gameOver = true;
}

void PlayerController::cubeBroken(Object& cube) {
  onHit = true;
  cube.setActive(false);
  // Cubes broken within 0.3 s of a vibration score as usual but do not vibrate again, so a dense
  // row does not buzz without a break.
  if (vibrate_Ready) {
    vibrate_Ready = false;
    callLater("DoVibrateReady", 0.3);
    vibrate(Vibstren);
  }
  _Score += 5;
  if (_ScoreText) _ScoreText->text = std::to_string(_Score);
  PrefsStore& prefs = prefsOf(engine());
  // The record is written as soon as it is passed: with 100 saved, a score of 100 writes nothing
  // and 105 does. After that each further cube writes again.
  if (prefs.getInt(highScoreKey) < _Score) prefs.setInt(highScoreKey, _Score);
  if (explode) explode->explode();
}

void PlayerController::DoVibrateReady() { vibrate_Ready = true; }

void PlayerController::moveCue(std::string_view tag) {
  Animator* a = chosen();
  AudioManager* am = AudioManager::instance;
  // "BacktoRun" is lowered before the move is raised, since the end of the previous move left it
  // true and both would otherwise be set together.
  setAnimatorBool(a, "BacktoRun", false);
  if (tag == "Anim_Kick") {
    setAnimatorBool(a, "Kick_1", true);
    if (am) am->Beat_1();
    callLater("originalSpeed", 0.3);
  } else if (tag == "Anim_Kick2") {
    setAnimatorBool(a, "Kick_2", true);
    if (am) am->Beat_1();
    startSequence(Kick_2(), "Kick_2");
  } else if (tag == "Anim_Kick3") {
    setAnimatorBool(a, "Kick_3", true);
    if (am) am->Beat_2();
    startSequence(Kick_3(), "Kick_3");
  } else if (tag == "Anim_Kick4") {
    setAnimatorBool(a, "Kick_4", true);
    if (am) am->Beat_3();
    startSequence(Kick_4(), "Kick_4");
  } else if (tag == "Punch_1") {
    setAnimatorBool(a, "Punch_1", true);
    callLater("Punch", 0.3);
  }
}

// Ends the first kick; despite the name it changes no speed.
void PlayerController::originalSpeed() {
  setAnimatorBool(chosen(), "BacktoRun", true);
  setAnimatorBool(chosen(), "Kick_1", false);
}

void PlayerController::Punch() {
  setAnimatorBool(chosen(), "BacktoRun", true);
  setAnimatorBool(chosen(), "Punch_1", false);
}

// The pointer is used again after the wait, so it must refer to text that lives that long. The
// callers pass string literals, which do.
Sequence PlayerController::kickEnd(const char* parameter) {
  co_await waitSeconds(0.5);
  setAnimatorBool(chosen(), "BacktoRun", true);
  setAnimatorBool(chosen(), parameter, false);
}

Sequence PlayerController::Kick_2() { return kickEnd("Kick_2"); }
Sequence PlayerController::Kick_3() { return kickEnd("Kick_3"); }
Sequence PlayerController::Kick_4() { return kickEnd("Kick_4"); }

void PlayerController::hit() {
  if (comboText) setShown(&comboText->object(), true);
  ++HitCounter;
  ++comboCounter;
  setShown(PerfectSprite, true);
  if (perfectParticle) {
    // Emission starts at a combo of 11. At 20 neither range matches and the yellow stays; from 21
    // the particles, already emitting, turn cyan and play at double speed. From 30 on nothing more
    // changes until a miss stops them.
    if (comboCounter >= 11 && comboCounter <= 19) {
      perfectParticle->setEmitting(true);
      perfectParticle->startColor = kYellow;
    }
    if (comboCounter >= 21 && comboCounter <= 29) {
      perfectParticle->playbackSpeed = 2;
      perfectParticle->startColor = kCyan;
    }
  }
  // Kept apart from comboCounter because a miss sets that to 0, while the best streak has to
  // survive it.
  if (MaxCombo < comboCounter) MaxCombo = comboCounter;
}

void PlayerController::miss() {
  setAnimatorEnabled(Missed, false);
  comboCounter = 0;
  ++MissedCounter;
  setShown(PerfectSprite, false);
  if (comboText) setShown(&comboText->object(), false);
  if (perfectParticle) perfectParticle->setEmitting(false);
  startSequence(MissedText(), "MissedText");
}

Sequence PlayerController::MissedText() {
  setAnimatorEnabled(Missed, true);
  setShown(MissedSprite, true);
  co_await waitSeconds(0.5);
  setShown(MissedSprite, false);
}

// --- refusing the revive ---

void PlayerController::OnNothanksButton() { startSequence(ShowInterStitial(), "ShowInterStitial"); }

Sequence PlayerController::ShowInterStitial() {
  co_await waitSeconds(0.3);
  // The refusal reaches the level before the advertisement is asked for, and each of the two is
  // skipped if its object is not found.
  if (TileManager* level = engine().findFirst<TileManager>()) level->NotRevived();
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowPriorityInterstitial();
}

}  // namespace kelvora
