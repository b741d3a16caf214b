// TileManager, the track and the level clock: creation, the tiles laid ahead and removed behind,
// the clock, the stars and the world-effect thresholds. The closing show and the results are in
// tile_manager_results.cpp, the revive flow in tile_manager_revive.cpp.
#include "game/run/tile_manager.h"

#include <cmath>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/slider.h"
#include "game/audio/audio_manager.h"
#include "game/run/player_manager.h"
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
  if (ownSong)
    length = static_cast<float>(ownSong->lengthSeconds());
  else if (am && level >= 0 && static_cast<size_t>(level) < am->Songs.size() && am->Songs[static_cast<size_t>(level)])
    length = static_cast<float>(am->Songs[static_cast<size_t>(level)]->lengthSeconds());
  // A 180 s song gives a clock of 183 s.
  songTime = length + 3;
  setShown(winStage, false);
  ActualTime = timeRemaining = songTime;
  setAnimatorEnabled(starLeftANIM, false);
  setAnimatorEnabled(starRightANIM, false);
  setAnimatorEnabled(starCenterANIM, false);
  for (Object* o : {completeStarL, completeStarC, completeStarR, starCenter, starLeft, starRight, star1, star2, star3,
                    perfectCombo, newBest})
    setShown(o, false);
  resetRunState(ResetPoint::LevelControllerCreated);
}

void TileManager::onFirstFrame() {
  resetRunState(ResetPoint::LevelControllerFirstFrame);
  CharacterNo = prefsOf(engine()).getInt(keys::SelectedPlayer);
  highScoreAtStart_ = prefsOf(engine()).getInt(highScoreKey);
  ActualTime = songTime;
  if (engine().scenes().activeName() == "Level 3") setShown(waterlvl3, false);
  Tile_1_Spawn();
  if (sliderrr) {
    sliderrr->interactable = false;
    sliderrr->setMinValue(0);
    sliderrr->setMaxValue(songTime);
    // The slider shows the time left, so it starts full and levelClock lowers it.
    sliderrr->setValue(sliderrr->maxValue());
  }
  if (Mixer* mixer = engine().service<Mixer>()) songPlayer = mixer->createSource();
  // With no mixer, or none of its sources to be had, a plain source keeps songPlayer non-null for
  // the calls below.
  if (!songPlayer) songPlayer = std::make_shared<AudioSource>();
  // Comes after the source is made, because StartGame returns without setting a clip when
  // songPlayer is null.
  StartGame();
}

void TileManager::onDestroy() {
  if (Mixer* mixer = engine().service<Mixer>(); mixer && songPlayer) mixer->detach(songPlayer);
}

// --- the track ---

void TileManager::SpawnTile(int tileIndex) {
  // A bad index adds no tile and leaves zSpawn alone, so the track gets no gap.
  if (tileIndex < 0 || static_cast<size_t>(tileIndex) >= tileTemplates.size()) return;
  Object& tile = engine().instantiate(tileTemplates[static_cast<size_t>(tileIndex)]);
  // The distance runs from the world origin, as the controller's own position is not added: tiles
  // of length 30 land at 0, 30, 60 along the forward direction.
  tile.setPosition(object().forward() * zSpawn);
  tile.setRotation(object().rotation());
  activeTiles.emplace_back(&tile);
  zSpawn += tileLength;
}

void TileManager::DeleteTiles() {
  if (activeTiles.empty()) return;
  // The tile may already be gone, leaving the reference null; its entry is still erased so that
  // the next call reaches the following tile.
  if (Object* oldest = activeTiles.front().get()) engine().destroy(*oldest);
  activeTiles.erase(activeTiles.begin());
}

// Lays the opening track: two plain segments, then random ones. With 5 tiles of length 30, zSpawn
// goes from 0 to 150.
void TileManager::Tile_1_Spawn() {
  for (int i = 0; i < numberofTiles; ++i)
    SpawnTile(i < 2 ? 0 : engine().random().range(0, static_cast<int>(tileTemplates.size())));
}

// Only sets the clip on songPlayer; PlaySong plays it. The player's own song is handled before the
// range check because it needs no entry in clips.
void TileManager::StartGame() {
  const int level = levelNumber();
  if (!songPlayer) return;
  if (ownSong) {
    songPlayer->setClip(ownSong);
    return;
  }
  if (level < 0 || static_cast<size_t>(level) >= clips.size()) return;
  // The manager's playable clip: its Songs (and so clips) hold only names and lengths.
  const AudioManager* am = AudioManager::instance;
  songPlayer->setClip(am && am->songStreamer ? am->songStreamer(level) : clips[static_cast<size_t>(level)]);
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
  // StopTime is a one-frame request. It becomes the lasting timecontroller, which levelClock and
  // LevelSongBinding read, and it is handled before levelClock so that the clock does not advance
  // in the frame of the fall.
  if (StopTime) {
    timecontroller = true;
    StopTime = false;
    PauseSong();
  }
  // This is TileManager's own flag for a fall, not PlayerManager::gameOver, which marks a
  // completed level.
  if (gameOver) {
    timeRemaining = songTime;
    reviveChecks();
  }
  if (PlayerManager::check == 1) reviveTileCleanUp();
  spawnAhead();
  if (PlayerManager::startTime) levelClock();
  // Comes after levelClock so the flags follow this frame's time; spawnAhead has already run and
  // sees the deletion flags one frame later.
  worldEffectThresholds();
}

void TileManager::progressStars() {
  // With a clock of 200 s, the stars appear below 140 s, below 70 s and below 0 s left. Nothing
  // here hides them again.
  if (timeRemaining < ActualTime * 70 / 100) setShown(star1, true);
  if (timeRemaining < ActualTime * 35 / 100) setShown(star2, true);
  if (timeRemaining < 0) setShown(star3, true);
}

// Queues a removal for each random tile laid, with a delay that shortens as the song goes on: 10 s
// in the first half, 5 s in the third quarter, 4 s in the last. During a revival nothing is
// queued, so the track does not shrink from new calls.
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
  // With zSpawn 150 and 5 tiles of length 30 the right side is 0, so a tile is due once the runner
  // passes z 35. That moves zSpawn to 180, and the next is due past z 65. At most one tile is laid
  // per frame.
  if (!(playerTransform->position().z - 35 > zSpawn - tileLength * numberofTiles)) return;
  // Above 10 s a revival lays nothing. At 10 s or less plain tiles are laid even during a revival,
  // and they queue no removal.
  if (songTime > 10 && !RevinProgress) {
    SpawnTile(engine().random().range(0, static_cast<int>(tileTemplates.size())));
    scheduleDeletion();
  } else if (songTime <= 10) {
    SpawnTile(0);
  }
}

void TileManager::levelClock() {
  // A clock that is not held runs on to -1 before the branch below marks it finished. A hold with
  // less than 1 s left finishes it at once, while a hold at 5 s only pauses it.
  if (!timeFinished && songTime > -1 && !timecontroller) {
    songTime -= static_cast<float>(engine().time().deltaTime());
    timeRemaining = songTime;
  } else if (!timeFinished && songTime < 1) {
    timeFinished = true;
  }
  // Not a one-time event: endOfClock is called on each frame that gets here with the clock below
  // zero.
  if (songTime < 0) endOfClock();
  if (!timeFinished && sliderrr) sliderrr->setValue(songTime);
}

void TileManager::worldEffectThresholds() {
  const float A = ActualTime, R = timeRemaining;
  // With A at 200 this covers 100 to 50 s left, both ends excluded. At exactly 50 neither branch
  // runs and the flags keep their values.
  if (A * 0.25f < R && R < A * 0.5f) {
    firstColorChange = true;
    firstDel = true;
    secDel = true;
  }
  if (0 < R && R < A * 0.25f) {
    secondColorChange = true;
    thirdDel = true;
    // Without this, scheduleDeletion would queue both the 5 s and the 4 s removal for one tile.
    secDel = false;
  }
  // Each curve flag is raised again on every frame in its range until its controller flag is set.
  // With A at 200 the first starts below about 167 s left, and the third lies between 50 and 10; a
  // clock of 40 s or less has no third curve, as its range is empty.
  if (R < A / 1.2f && !firstcurveController) firstcurve = true;
  if (A * 0.25f < R && R < A * 0.5f && !secondCurveCOntroller) secondCurve = true;
  if (10 < R && R < A * 0.25f && !thirdCurveController) thirdCurve = true;
  if (5 < R && R < 10 && !fourthCurveController) fourthCurve = true;
}

}  // namespace kelvora
