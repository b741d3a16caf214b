#pragma once
// PlayerController: the runner's appearance and feedback. It shows the chosen character, drives
// its animator between waiting and running, and judges every trigger volume the runner enters:
// hits and misses build and break the combo, cubes score and burst through the slicer, kick and
// punch cues play moves with a beat, and edges and hurdles turn into a fall.
// Start reading at onTriggerEntered.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"
#include "game/state/keys.h"

namespace kelvora {

class Animator;
class Explosion;
class ParticleEmitter;
class Text;

class PlayerController : public Component {
  KELVORA_COMPONENT(PlayerController)

 public:
  // --- run state (process-wide; listed once in game/state/run_state.cpp) ---
  static inline bool GameisEnded = false;  // the runner fell: no forward motion, no steering
  static inline bool thisisENd = false;    // the run's diamonds are still to be paid
  static inline int HitCounter = 0;
  static inline int MissedCounter = 0;
  static inline int MaxCombo = 0;
  static inline int _Score = 0;
  static inline bool onHit = false;        // a cube was broken (beat lights)

  int CharacterNo = 0;
  std::vector<Object*> CharacterOnScreen;  // one model per character
  std::vector<Animator*> animator;         // one per character, same order
  int Vibstren = 40;                       // milliseconds
  int EndVib = 60;
  Object* Rightlightslvl4 = nullptr;

  int comboCounter = 0;
  Text* comboText = nullptr;
  Object* PerfectSprite = nullptr;
  Object* MissedSprite = nullptr;
  Animator* Missed = nullptr;
  ParticleEmitter* perfectParticle = nullptr;
  Text* _ScoreText = nullptr;
  Explosion* explode = nullptr;
  bool vibrate_Ready = true;
  std::string highScoreKey = std::string(keys::HighScore);  // a player's own song keeps its own

  // Ahead of the level controller, so the frame in which a revival is granted clears the fall.
  int runOrder() const override { return -10; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onTriggerEntered(Collider& other) override;
  void onTriggerLeft(Collider& other) override;

  void OnNothanksButton();
  void DoVibrateReady();
  void originalSpeed();
  void Punch();

  static void bindOperations(Bindings<PlayerController>& b);

 private:
  Animator* chosen() const;
  void fall(std::string_view parameter, bool vibrateForIt);
  void cubeBroken(Object& cube);
  void moveCue(std::string_view tag);
  void hit();
  void miss();
  void vibrate(int milliseconds);

  Sequence Kick_2();
  Sequence Kick_3();
  Sequence Kick_4();
  Sequence kickEnd(const char* parameter);
  Sequence MissedText();
  Sequence Falled();
  Sequence ShowInterStitial();
};

}  // namespace kelvora
