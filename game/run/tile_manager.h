#pragma once
// TileManager: the level controller of a level scene. It lays the track of tiles ahead of the
// runner and removes old ones behind it, runs the level clock (the song's length + 3 s) once the
// run has started, fills the progress slider and stars, raises the world-effect flags at fixed
// fractions of the clock, plays the closing show and the result screens, and runs the revive
// flow after a fall. Start reading at onFrame.
//
// A is the clock's starting value (ActualTime) and R the time left (timeRemaining); every
// threshold compares them strictly.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/operations.h"
#include "game/state/keys.h"

namespace kelvora {

class Animator;
class Canvas;
class Slider;
class Text;

class TileManager : public Component {
  KELVORA_COMPONENT(TileManager)

 public:
  // --- run state (process-wide; listed once in game/state/run_state.cpp) ---
  static inline bool gameOver = false;          // a fall's sequence ran out: revive checks run
  static inline bool ReviveEligible = false;    // the revive panel may open (once per fall)
  static inline bool StopTime = false;          // pulse: hold the clock, pause the level song
  static inline bool timeFinished = false;      // the level clock stopped below 1 s
  static inline bool RevinProgress = false;     // a revival is under way: no random tiles
  static inline bool firstColorChange = false;  // A*0.25 < R < A*0.5
  static inline bool secondColorChange = false; // 0 < R < A*0.25
  static inline bool firstcurve = false;
  static inline bool secondCurve = false;
  static inline bool thirdCurve = false;
  static inline bool fourthCurve = false;
  static inline bool firstcurveController = false;
  static inline bool secondCurveCOntroller = false;
  static inline bool thirdCurveController = false;
  static inline bool fourthCurveController = false;

  // --- the track ---
  std::vector<Template> tileTemplates;  // template 0 is the plain segment
  float zSpawn = 0;                     // where the next tile goes, along the forward direction
  float tileLength = 30;
  int numberofTiles = 5;
  std::vector<ObjectRef> activeTiles;   // oldest first
  Object* playerTransform = nullptr;    // the runner's object
  Object* Player = nullptr;             // the object of the runner's rigid body
  bool firstDel = false, secDel = false, thirdDel = false;

  // --- the clock ---
  float songTime = 0;       // seconds; counts down
  float ActualTime = 0;     // the clock's starting value
  float timeRemaining = 0;  // copy the thresholds read
  bool timecontroller = false;  // held by a fall
  bool endtimechecker = false;
  Slider* sliderrr = nullptr;
  Object* star1 = nullptr;
  Object* star2 = nullptr;
  Object* star3 = nullptr;
  Object* winStage = nullptr;
  Object* waterlvl3 = nullptr;
  std::vector<Animator*> animator_1;  // one per character
  int CharacterNo = 0;
  std::shared_ptr<AudioSource> songPlayer;
  std::vector<std::shared_ptr<AudioClip>> clips;  // level songs by "LEVEL_NUMBER"
  // A song of the player's (game/run/own_song.h): set, the clock follows its clip and the
  // results pay no diamonds. Null for the catalogue's songs.
  std::shared_ptr<AudioClip> ownSong;
  std::string highScoreKey = std::string(keys::HighScore);  // the key the results show

  // --- results ---
  Canvas* GameplayCanvas = nullptr;
  Object* LevelComplete = nullptr;
  Object* gameOverPanel = nullptr;
  Object* Common_Panel = nullptr;
  Object* GamePanal = nullptr;
  Object* gamePanal = nullptr;
  Object* DiamondPanel = nullptr;
  Object* RevivePanel = nullptr;
  Object* hideAdGo = nullptr;
  Object* Camlvl3 = nullptr;
  Text* HitCounterText = nullptr;
  Text* MissedCounterText = nullptr;
  Text* MaxComboText = nullptr;
  Text* _ScoreAtComplete = nullptr;
  Text* HighScoreText = nullptr;
  Text* DiamondsRewarded = nullptr;
  int diamonds = 0;
  Object* completeStarL = nullptr;
  Object* completeStarC = nullptr;
  Object* completeStarR = nullptr;
  Animator* starLeftANIM = nullptr;
  Animator* starCenterANIM = nullptr;
  Animator* starRightANIM = nullptr;
  Object* starLeft = nullptr;
  Object* starCenter = nullptr;
  Object* starRight = nullptr;
  Object* perfectCombo = nullptr;
  Object* newBest = nullptr;  // "New best!" by the high score: shown when this run raised it
  Object* SndCam = nullptr;
  Object* point = nullptr;
  float vol = 1;
  Object* get2x = nullptr;
  Object* nothanks = nullptr;
  Object* retry = nullptr;
  Object* next = nullptr;
  Object* nonet = nullptr;
  Object* noads = nullptr;
  Object* showingAd = nullptr;

  // --- revive ---
  int counter = 0;
  ObjectRef Tile_1, Tile_2, Tile_3, Tile_4, Tile_5, Tile_6;
  glm::vec3 tilePosition_1{0}, tilePosition_2{0}, tilePosition_3{0}, tilePosition_4{0}, tilePosition_5{0},
      tilePosition_6{0};

  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onAppPause(bool paused) override;
  void onDestroy() override;

  void SpawnTile(int tileIndex);
  void DeleteTiles();
  void Tile_1_Spawn();
  void StartGame();
  void PlaySong();
  void PauseSong();
  void CanCelInvokes();

  // Closing show and results.
  void EndDance();
  void NotRevived();
  void WATCH_DOUBLE();
  void DoubleReward();
  void SetButtonOnGet2x();
  void NoConnection();
  void NoAdsAnim();
  void ShowingAdAnim();
  void FalseAdAnim();

  // Revive.
  void Revival();

  static void bindOperations(Bindings<TileManager>& b);

 private:
  void progressStars();
  void spawnAhead();
  void levelClock();
  void worldEffectThresholds();
  void endOfClock();
  void reviveChecks();
  void reviveTileCleanUp();
  void scheduleDeletion();
  void showResults();

  Sequence camera_2();
  Sequence FadeOut();
  Sequence EndDanceAnim();
  Sequence StarsAnim();
  Sequence starDelay();
  Sequence DiamondIncrement();
  Sequence ReviveTileDelete(ObjectRef tile);

  int levelNumber() const;
  Animator* runnerAnimator() const;  // the chosen character's animator, if any

  int highScoreAtStart_ = 0;  // the saved "HighScore" at the first frame, for `newBest`
};

}  // namespace kelvora
