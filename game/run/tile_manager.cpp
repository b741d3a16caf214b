#include "game/run/tile_manager.h"

#include <cmath>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/prefs/prefs_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "game/state/keys.h"
#include "game/state/run_state.h"
#include "game/state/scene_calls.h"

namespace kelvora {

void TileManager::bindOperations(Bindings<TileManager>& b) {
  b.op("SpawnTile", &TileManager::SpawnTile)
      .op("DeleteTiles", &TileManager::DeleteTiles)
      .op("Tile_1_Spawn", &TileManager::Tile_1_Spawn)
      .op("StartGame", &TileManager::StartGame)
      .op("PlaySong", &TileManager::PlaySong)
      .op("PauseSong", &TileManager::PauseSong)
      .op("CanCelInvokes", &TileManager::CanCelInvokes)
      .op("EndDance", &TileManager::EndDance)
      .op("NotRevived", &TileManager::NotRevived)
      .op("WATCH_DOUBLE", &TileManager::WATCH_DOUBLE)
      .op("DoubleReward", &TileManager::DoubleReward)
      .op("SetButtonOnGet2x", &TileManager::SetButtonOnGet2x)
      .op("NoConnection", &TileManager::NoConnection)
      .op("NoAdsAnim", &TileManager::NoAdsAnim)
      .op("ShowingAdAnim", &TileManager::ShowingAdAnim)
      .op("FalseAdAnim", &TileManager::FalseAdAnim)
      .op("Revival", &TileManager::Revival);
}

Animator* TileManager::runnerAnimator() const {
  return animatorAt(animator_1, CharacterNo);
}

int TileManager::levelNumber() const { return prefsOf(engine()).getInt(keys::LEVEL_NUMBER); }

// --- creation and first frame ---

void TileManager::onCreate() {
  const AudioManager* am = AudioManager::instance;
  const int level = levelNumber();
  float length = 0;
  // Without the song (a scene wired wrongly) the clock is the 3 s alone.
  if (am && level >= 0 && static_cast<size_t>(level) < am->Songs.size() && am->Songs[static_cast<size_t>(level)])
    length = static_cast<float>(am->Songs[static_cast<size_t>(level)]->lengthSeconds());
  songTime = length + 3;
  setShown(winStage, false);
  ActualTime = timeRemaining = songTime;
  setAnimatorEnabled(starLeftANIM, false);
  setAnimatorEnabled(starRightANIM, false);
  setAnimatorEnabled(starCenterANIM, false);
  for (Object* o : {completeStarL, completeStarC, completeStarR, starCenter, starLeft, starRight, star1, star2, star3,
                    perfectCombo})
    setShown(o, false);
  resetRunState(ResetPoint::LevelControllerCreated);
}

void TileManager::onFirstFrame() {
  resetRunState(ResetPoint::LevelControllerFirstFrame);
  CharacterNo = prefsOf(engine()).getInt(keys::SelectedPlayer);
  ActualTime = songTime;
  if (engine().scenes().activeName() == "Level 3") setShown(waterlvl3, false);
  Tile_1_Spawn();
  if (sliderrr) {
    sliderrr->interactable = false;
    sliderrr->setMinValue(0);
    sliderrr->setMaxValue(songTime);
    sliderrr->setValue(sliderrr->maxValue());
  }
  if (Mixer* mixer = engine().service<Mixer>()) songPlayer = mixer->createSource();
  if (!songPlayer) songPlayer = std::make_shared<AudioSource>();
  StartGame();
}

void TileManager::onDestroy() {
  if (Mixer* mixer = engine().service<Mixer>(); mixer && songPlayer) mixer->detach(songPlayer);
}

// --- the track ---

void TileManager::SpawnTile(int tileIndex) {
  if (tileIndex < 0 || static_cast<size_t>(tileIndex) >= tileTemplates.size()) return;
  Object& tile = engine().instantiate(tileTemplates[static_cast<size_t>(tileIndex)]);
  tile.setPosition(object().forward() * zSpawn);
  tile.setRotation(object().rotation());
  activeTiles.emplace_back(&tile);
  zSpawn += tileLength;
}

void TileManager::DeleteTiles() {
  if (activeTiles.empty()) return;
  if (Object* oldest = activeTiles.front().get()) engine().destroy(*oldest);
  activeTiles.erase(activeTiles.begin());
}

void TileManager::Tile_1_Spawn() {
  for (int i = 0; i < numberofTiles; ++i)
    SpawnTile(i < 2 ? 0 : engine().random().range(0, static_cast<int>(tileTemplates.size())));
}

void TileManager::StartGame() {
  const int level = levelNumber();
  if (songPlayer && level >= 0 && static_cast<size_t>(level) < clips.size())
    songPlayer->setClip(clips[static_cast<size_t>(level)]);
}

void TileManager::PlaySong() {
  if (songPlayer) songPlayer->play();
}

void TileManager::PauseSong() {
  if (songPlayer) songPlayer->pause();
}

void TileManager::CanCelInvokes() { cancelCall("DeleteTiles"); }

// --- every frame ---

void TileManager::onFrame() {
  progressStars();
  if (StopTime) {
    timecontroller = true;
    StopTime = false;
    PauseSong();
  }
  if (gameOver) {
    timeRemaining = songTime;
    reviveChecks();
  }
  if (PlayerManager::check == 1) reviveTileCleanUp();
  spawnAhead();
  if (PlayerManager::startTime) levelClock();
  worldEffectThresholds();
}

void TileManager::progressStars() {
  if (timeRemaining < ActualTime * 70 / 100) setShown(star1, true);
  if (timeRemaining < ActualTime * 35 / 100) setShown(star2, true);
  if (timeRemaining < 0) setShown(star3, true);
}

void TileManager::scheduleDeletion() {
  if (!firstDel) {
    if (!RevinProgress) callLater("DeleteTiles", 10);
    return;
  }
  if (secDel && !RevinProgress) callLater("DeleteTiles", 5);
  if (thirdDel && !RevinProgress) callLater("DeleteTiles", 4);
}

void TileManager::spawnAhead() {
  if (!playerTransform) return;
  if (!(playerTransform->position().z - 35 > zSpawn - tileLength * numberofTiles)) return;
  if (songTime > 10 && !RevinProgress) {
    SpawnTile(engine().random().range(0, static_cast<int>(tileTemplates.size())));
    scheduleDeletion();
  } else if (songTime <= 10) {
    SpawnTile(0);
  }
}

void TileManager::levelClock() {
  if (!timeFinished && songTime > -1 && !timecontroller) {
    songTime -= static_cast<float>(engine().time().deltaTime());
    timeRemaining = songTime;
  } else if (!timeFinished && songTime < 1) {
    timeFinished = true;
  }
  if (songTime < 0) endOfClock();
  if (!timeFinished && sliderrr) sliderrr->setValue(songTime);
}

void TileManager::worldEffectThresholds() {
  const float A = ActualTime, R = timeRemaining;
  if (A * 0.25f < R && R < A * 0.5f) {
    firstColorChange = true;
    firstDel = true;
    secDel = true;
  }
  if (0 < R && R < A * 0.25f) {
    secondColorChange = true;
    thirdDel = true;
    secDel = false;
  }
  if (R < A / 1.2f && !firstcurveController) firstcurve = true;
  if (A * 0.25f < R && R < A * 0.5f && !secondCurveCOntroller) secondCurve = true;
  if (10 < R && R < A * 0.25f && !thirdCurveController) thirdCurve = true;
  if (5 < R && R < 10 && !fourthCurveController) fourthCurve = true;
}

// --- the closing show ---

void TileManager::endOfClock() {
  Animator* runner = runnerAnimator();
  setAnimatorBool(runner, "BacktoRun", false);
  setAnimatorBool(runner, "Idle", true);
  startSequence(camera_2());
  if (!endtimechecker) {
    startSequence(FadeOut(), "FadeOut");
    callLater("EndDance", 10);
    endtimechecker = true;
  }
  if (playerTransform) {
    glm::vec3 p = playerTransform->position();
    p.x = 0;
    playerTransform->setPosition(p);
  }
  setShown(winStage, true);
  if (Player) {
    const glm::vec3 p = Player->position();
    Tween::move(*Player, {p.x, p.y + 0.09f, playerTransform ? playerTransform->position().z : p.z}, TweenDef{}.over(1));
  }
  startSequence(EndDanceAnim());
}

Sequence TileManager::camera_2() {
  co_await waitSeconds(1.3);
  if (engine().scenes().activeName() == "Level 3") setShown(waterlvl3, true);
  if (SndCam)
    if (Component* follow = componentOf(SndCam, "CameraController")) follow->setEnabled(false);
  if (point) {
    setShown(point, true);
    if (playerTransform) point->setPosition(playerTransform->position());
    if (Component* spin = componentOf(point, "rotate")) spin->setEnabled(true);
  }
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
  put(HighScoreText, prefsOf(engine()).getInt(keys::HighScore));
}

void TileManager::EndDance() {
  endtimechecker = true;
  PlayerManager::gameOver = true;
  if (GameplayCanvas) GameplayCanvas->mode = CanvasMode::ScreenOverlay;
  setShown(gameOverPanel, false);
  setShown(LevelComplete, true);
  setShown(Common_Panel, true);
  if (Camlvl3) {
    Camlvl3->setActive(false);
    Camlvl3->setActive(true);
  }
  setShown(GamePanal, false);
  setShown(DiamondPanel, true);
  startSequence(StarsAnim());
  showResults();
  if (PlayerController::MissedCounter == 0) setShown(perfectCombo, true);
  diamonds = 50;
  if (DiamondsRewarded) DiamondsRewarded->text = std::to_string(diamonds);
  PrefsStore& prefs = prefsOf(engine());
  prefs.setInt(keys::InGameDiamonds, prefs.getInt(keys::InGameDiamonds) + diamonds);
  callAdMediator(engine(), "ShowCorvexBanner");
}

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
  Revive::GameEnd = false;
  Revive::startReviveTime = false;
  setShown(DiamondPanel, true);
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
  if (GameplayCanvas) GameplayCanvas->mode = CanvasMode::ScreenOverlay;
  setShown(RevivePanel, false);
  setShown(Common_Panel, true);
  setShown(gameOverPanel, true);
  setShown(next, true);  // the next songs; the level-complete screen shows them after its 2x choice
  showResults();
  if (DiamondsRewarded) DiamondsRewarded->text = std::to_string(diamonds);
  if (PlayerController::thisisENd) {
    PlayerController::thisisENd = false;
    PrefsStore& prefs = prefsOf(engine());
    prefs.setInt(keys::InGameDiamonds, prefs.getInt(keys::InGameDiamonds) + diamonds);
  }
  callAdMediator(engine(), "ShowCorvexBanner");
}

Sequence TileManager::starDelay() {
  setShown(starLeft, true);
  co_await waitSeconds(1);
  setShown(starCenter, true);
}

void TileManager::WATCH_DOUBLE() { callAdMediator(engine(), "WATCH_VIDEO_TO_GET_2X"); }

void TileManager::DoubleReward() {
  for (Object* o : {get2x, nothanks})
    if (Button* b = o ? o->get<Button>() : nullptr) b->interactable = false;
  startSequence(DiamondIncrement());
  callLater("SetButtonOnGet2x", 1);
}

Sequence TileManager::DiamondIncrement() {
  for (int i = 0; i < 50; ++i) {
    co_await waitSeconds(0.01);
    ++diamonds;
    if (DiamondsRewarded) DiamondsRewarded->text = std::to_string(diamonds);
    PrefsStore& prefs = prefsOf(engine());
    prefs.setInt(keys::InGameDiamonds, prefs.getInt(keys::InGameDiamonds) + 1);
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
  if (showingAd && showingAd->childCount() > 0) restartTweenAnimation(showingAd->child(0));
  callLater("FalseAdAnim", 3);
}

void TileManager::FalseAdAnim() { setShown(showingAd, false); }

void TileManager::onAppPause(bool paused) {
  if (paused) FalseAdAnim();
}

// --- revive ---

void TileManager::reviveChecks() {
  if (ReviveEligible) {
    ReviveEligible = false;
    Revive::startReviveTime = true;
    RevinProgress = true;
    setShown(LevelComplete, false);
    setShown(RevivePanel, true);
    setShown(hideAdGo, true);
    engine().time().setTimeScale(0);
    setShown(gamePanal, false);
    if (Component* revive = engine().findFirstByClass("Revive")) Operations::invoke(*revive, "SetNothanks");
    callAdMediator(engine(), "ShowCorvexBanner");
  }
  if (Revive::Revived) Revival();
  if (Revive::GameEnd) NotRevived();
}

void TileManager::Revival() {
  RevinProgress = true;
  ++counter;
  Revive::Revived = false;
  Animator* runner = runnerAnimator();
  for (const char* p : {"Falling", "FallingSide", "FallingRight", "Kick_1", "Kick_2", "Kick_3", "Kick_4"})
    setAnimatorBool(runner, p, false);
  setAnimatorBool(runner, "isGameStarted", true);
  setAnimatorBool(runner, "GameIsOn", true);
  gameOver = false;
  timecontroller = false;
  PlayerManager::isGameStarted = false;
  setShown(RevivePanel, false);
  setShown(GamePanal, true);
  PlayerManager::startTime = false;
  Revive::startReviveTime = false;
  // The runner's own every-frame step clears these while Revived is up, but Revived was just
  // cleared; clearing them here makes the revival hold whatever order the frame ran in.
  PlayerController::GameisEnded = false;
  PlayerController::thisisENd = false;
  if (counter == 1) {
    counter = 0;
    ObjectRef* replacements[] = {&Tile_1, &Tile_2, &Tile_3, &Tile_4, &Tile_5, &Tile_6};
    glm::vec3* positions[] = {&tilePosition_1, &tilePosition_2, &tilePosition_3,
                              &tilePosition_4, &tilePosition_5, &tilePosition_6};
    // With fewer than six tiles on the track only those present are replaced.
    for (size_t i = 0; i < 6 && i < activeTiles.size(); ++i) {
      Object* old = activeTiles[i].get();
      if (!old) continue;
      old->setActive(false);
      *positions[i] = old->position();
      if (tileTemplates.empty()) continue;
      Object& fresh = engine().instantiate(tileTemplates[0]);
      fresh.setPosition(*positions[i]);
      fresh.setRotation(object().rotation());
      *replacements[i] = ObjectRef(&fresh);
    }
  }
}

void TileManager::reviveTileCleanUp() {
  PlayerManager::check = 0;
  for (ObjectRef* tile : {&Tile_1, &Tile_2, &Tile_3, &Tile_4, &Tile_5}) startSequence(ReviveTileDelete(*tile));
}

Sequence TileManager::ReviveTileDelete(ObjectRef tile) {
  co_await waitSeconds(8);
  if (Object* o = tile.get()) engine().destroy(*o);
}

}  // namespace kelvora
