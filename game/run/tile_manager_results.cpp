// TileManager, the closing show and the results: when the clock runs out the runner idles, the
// second camera sweeps round it, the level song fades and the dance starts; the level-complete
// screen follows (EndDance) with stars and diamonds, or after a fall without a revival the
// game-over screen (NotRevived). Both show the banner; the doubled reward and the ad
// animations of the result screens are here too.
#include <string>

#include "engine/prefs/prefs_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/effects/rotate.h"
#include "game/player/camera_controller.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

// --- the closing show ---

void TileManager::endOfClock() {
  Animator* runner = runnerAnimator();
  setAnimatorBool(runner, "BacktoRun", false);
  setAnimatorBool(runner, "Idle", true);
  // Timed from this call, the camera changes after 1.3 s, the song fades from 0.3 s to about 3.6
  // s, and EndDanceAnim swaps Idle for the dance after 3 s.
  startSequence(camera_2());
  // Without this guard a second call would take another full fade off vol and book EndDance again,
  // which would pay its diamonds twice.
  if (!endtimechecker) {
    startSequence(FadeOut(), "FadeOut");
    callLater("EndDance", 10);
    endtimechecker = true;
  }
  if (playerTransform) {
    // The runner goes to the middle of the track now, before camera_2's first wait is over, so the
    // position copied to point there is already centred.
    glm::vec3 p = playerTransform->position();
    p.x = 0;
    playerTransform->setPosition(p);
  }
  setShown(winStage, true);
  if (Player) {
    const glm::vec3 p = Player->position();
    // Player keeps its x, rises by 0.09 and slides to the runner's z; without a playerTransform it
    // keeps its own z too.
    Tween::move(*Player, {p.x, p.y + 0.09f, playerTransform ? playerTransform->position().z : p.z}, TweenDef{}.over(1));
  }
  startSequence(EndDanceAnim());
}

Sequence TileManager::camera_2() {
  co_await waitSeconds(1.3);
  if (engine().scenes().activeName() == "Level 3") setShown(waterlvl3, true);
  if (SndCam)
    if (auto* follow = SndCam->get<CameraController>()) follow->setEnabled(false);
  // point is moved onto the runner before its rotate component is enabled, so the turning starts
  // around the runner's position.
  if (point) {
    setShown(point, true);
    if (playerTransform) point->setPosition(playerTransform->position());
    if (auto* spin = point->get<rotate>()) spin->setEnabled(true);
  }
  // SndCam is shown last, once its CameraController is off and its rotation is set, so it doesn't
  // appear in its earlier pose.
  if (SndCam) {
    const float degrees = 36.0f * static_cast<float>(engine().time().deltaTime());
    SndCam->setLocalRotation(SndCam->localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    setShown(SndCam, true);
  }
}

Sequence TileManager::FadeOut() {
  co_await waitSeconds(0.3);
  struct Step {
    float drop;
    double wait;
  };
  // The drops add up to 1 and the waits to 3.3 s: a vol of 1 goes to 0.8, 0.6, 0.4, 0.2, 0.1 and
  // 0. The last step has no wait because nothing follows it. Changing a drop means rebalancing the
  // others to keep that sum.
  static constexpr Step kSteps[] = {{0.2f, 0.4}, {0.2f, 0.5}, {0.2f, 0.6}, {0.2f, 0.8}, {0.1f, 1.0}, {0.1f, 0}};
  for (const Step& s : kSteps) {
    vol -= s.drop;
    if (AudioManager::instance && AudioManager::instance->LevelAd) AudioManager::instance->LevelAd->setVolume(vol);
    if (s.wait > 0) co_await waitSeconds(s.wait);
  }
}

Sequence TileManager::EndDanceAnim() {
  co_await waitSeconds(3);
  Animator* runner = runnerAnimator();
  setAnimatorBool(runner, "Idle", false);
  setAnimatorBool(runner, "EndDance", true);
}

// --- results ---

void TileManager::showResults() {
  auto put = [](Text* t, int v) {
    if (t) t->text = std::to_string(v);
  };
  put(HitCounterText, PlayerController::HitCounter);
  put(MissedCounterText, PlayerController::MissedCounter);
  put(MaxComboText, PlayerController::MaxCombo);
  put(_ScoreAtComplete, PlayerController::_Score);
  put(HighScoreText, prefsOf(engine()).getInt(highScoreKey));
  // The badge compares with highScoreAtStart_, not with the stored value shown just above, and
  // needs a strictly higher score: 500 against an earlier 500 keeps it hidden.
  setShown(newBest, PlayerController::_Score > highScoreAtStart_);
}

void TileManager::EndDance() {
  // Setting the guard here as well stops a later endOfClock from booking another EndDance after
  // this one was reached.
  endtimechecker = true;
  PlayerManager::gameOver = true;
  if (GameplayCanvas) GameplayCanvas->mode = CanvasMode::ScreenOverlay;
  setShown(gameOverPanel, false);
  setShown(LevelComplete, true);
  setShown(Common_Panel, true);
  // Switching off and then on makes Camlvl3 go through an activation even if it was already
  // active.
  if (Camlvl3) {
    Camlvl3->setActive(false);
    Camlvl3->setActive(true);
  }
  setShown(GamePanal, false);
  setShown(DiamondPanel, true);
  startSequence(StarsAnim());
  showResults();
  if (PlayerController::MissedCounter == 0) setShown(perfectCombo, true);
  // A finished song pays a flat 50, and the player's own song pays 0. DiamondIncrement counts on
  // the same 50 when it doubles the reward, so change the two together.
  diamonds = ownSong ? 0 : 50;
  if (DiamondsRewarded) DiamondsRewarded->text = std::to_string(diamonds);
  PrefsStore& prefs = prefsOf(engine());
  if (!ownSong) prefs.addInt(keys::InGameDiamonds, diamonds);
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowCorvexBanner();
}

// Left, centre and right appear 0.5, 1.5 and 2.5 s after the start, whatever the hits and misses
// were. Each star is shown before its animator is enabled.
Sequence TileManager::StarsAnim() {
  co_await waitSeconds(0.5);
  setShown(completeStarL, true);
  setAnimatorEnabled(starLeftANIM, true);
  co_await waitSeconds(1);
  setShown(completeStarC, true);
  setAnimatorEnabled(starCenterANIM, true);
  co_await waitSeconds(1);
  setShown(completeStarR, true);
  setAnimatorEnabled(starRightANIM, true);
}

void TileManager::NotRevived() {
  RevinProgress = false;
  // reviveChecks calls this method while GameEnd is set, so the flag has to be cleared or the next
  // check would come here again.
  Revive::GameEnd = false;
  Revive::startReviveTime = false;
  setShown(DiamondPanel, true);
  // The less time remains, the further the run got and the more it earns. With A = 100, R = 80
  // gives no star and 0 diamonds, R = 50 one star and 15, and R = 20 two stars and 25.
  const float A = ActualTime, R = timeRemaining;
  if (R > A * 70 / 100) {
    for (Object* o : {starCenter, starLeft, starRight}) setShown(o, false);
    diamonds = 0;
  } else if (A * 35 / 100 < R && R < A * 70 / 100) {
    setShown(starLeft, true);
    diamonds = 15;
  } else if (0 < R && R < A * 35 / 100) {
    startSequence(starDelay());
    diamonds = 25;
  }
  // This comes after the tiers so that it overrides their amount; the stars stay as earned.
  if (ownSong) diamonds = 0;
  if (GameplayCanvas) GameplayCanvas->mode = CanvasMode::ScreenOverlay;
  setShown(RevivePanel, false);
  setShown(Common_Panel, true);
  setShown(gameOverPanel, true);
  setShown(next, true);  // the next songs; the level-complete screen shows them after its 2x choice
  showResults();
  if (DiamondsRewarded) DiamondsRewarded->text = std::to_string(diamonds);
  // The flag is cleared as the reward is paid, so another call adds nothing to the balance until
  // thisisENd is set again.
  if (PlayerController::thisisENd) {
    PlayerController::thisisENd = false;
    PrefsStore& prefs = prefsOf(engine());
    if (!ownSong) prefs.addInt(keys::InGameDiamonds, diamonds);
  }
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowCorvexBanner();
}

// The centre star follows the left one by a second; NotRevived carries on with the panels
// meanwhile.
Sequence TileManager::starDelay() {
  setShown(starLeft, true);
  co_await waitSeconds(1);
  setShown(starCenter, true);
}

void TileManager::WATCH_DOUBLE() {
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->WATCH_VIDEO_TO_GET_2X();
}

void TileManager::DoubleReward() {
  if (ownSong) return;  // nothing was paid, so there is nothing to double
  // Both buttons are locked before the count starts, so a second tap can't start a second
  // DiamondIncrement.
  for (Object* o : {get2x, nothanks})
    if (Button* b = o ? o->get<Button>() : nullptr) b->interactable = false;
  startSequence(DiamondIncrement());
  callLater("SetButtonOnGet2x", 1);
}

// Adds the flat 50 of EndDance one by one, so a shown 50 climbs to 100. Display and stored balance
// move together: if the sequence stopped after 20 steps, exactly 20 would have been paid.
Sequence TileManager::DiamondIncrement() {
  for (int i = 0; i < 50; ++i) {
    co_await waitSeconds(0.01);
    ++diamonds;
    if (DiamondsRewarded) DiamondsRewarded->text = std::to_string(diamonds);
    PrefsStore& prefs = prefsOf(engine());
    prefs.addInt(keys::InGameDiamonds, 1);
  }
}

void TileManager::SetButtonOnGet2x() {
  setShown(get2x, false);
  setShown(nothanks, false);
  setShown(retry, true);
  setShown(next, true);
}

void TileManager::NoConnection() {
  setShown(nonet, true);
  restartTweenAnimation(nonet);
}

void TileManager::NoAdsAnim() {
  setShown(noads, true);
  restartTweenAnimation(noads);
}

void TileManager::ShowingAdAnim() {
  setShown(showingAd, true);
  // The animation sits on the first child, not on showingAd itself, hence the child count test
  // before child(0).
  if (showingAd && showingAd->childCount() > 0) restartTweenAnimation(showingAd->child(0));
  callLater("FalseAdAnim", 3);
}

void TileManager::FalseAdAnim() { setShown(showingAd, false); }

void TileManager::onAppPause(bool paused) {
  // Hides the panel at once instead of waiting for the call booked by ShowingAdAnim; when that
  // call comes it merely hides it again. Resuming changes nothing.
  if (paused) FalseAdAnim();
}

}  // namespace kelvora
