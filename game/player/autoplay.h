#pragma once
// Autoplay: plays a level the way a finger on the screen would, for demos and whole-level
// tests. It is an EngineSystem: after input is polled it adds the frame's first-touch sample
// to the InputState, so SwipeManager and PlayerMovement read it like any finger.
//  - Before the run (and after a revival) it taps: Began, then Ended in the next frame.
//  - While the run is on the finger stays down; Moved samples steer the runner toward the
//    "Combo_1" volume of each cube it goes for, never into a "Stop" hurdle and never
//    over the edge of a narrow stretch ("FallingSide" / "FallingSideRight"). Stationary holds.
//  - After a fall, at the end of the level or after game over it lifts the finger and waits.
// The track is read every frame from the tagged trigger volumes ahead of the runner (the world
// boxes of their colliders). How a Moved sample moves the runner, and so how the planner picks
// the finger's movement, is written at the top of autoplay.cpp.
//
// `skill` (0..1) is the chance of going for each cube; the draws come from the engine's Random,
// so a seeded run replays. At skill 1 nothing is drawn. Hurdles and edges are always avoided.
//
// The system only reads game state. It feeds the first touch last of all producers (see
// input_state.h), so a script's or a real finger's sample in the same frame wins. Start reading
// at afterInput.
#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"

namespace kelvora {

class PlayerMovement;

class Autoplay : public EngineSystem {
 public:
  // Registers with `engine` for as long as it lives. `skill` is clamped to 0..1.
  Autoplay(Engine& engine, float skill = 1);
  ~Autoplay() override;
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  float skill() const { return skill_; }

  int order() const override { return kAutoplayFingerOrder; }
  void afterInput(Engine& engine) override;
  void sceneLoaded(Engine& engine) override;

  // Screen point (pixels, y up) where the finger taps and comes back to rest.
  static constexpr glm::vec2 kHome{360, 420};
  static constexpr int kSettleFrames = 30;  // frames after a scene load before the first tap
  static constexpr int kTapGap = 20;        // frames between taps while the run waits

 private:
  PlayerMovement* runner();
  void send(TouchPhase phase, glm::vec2 position);
  void lift();
  // The runner's sideways move (world units) for the coming physics step; 0 holds still.
  float plan(const PlayerMovement& runner);
  // Whether to go for the cube whose "Combo_1" volume has this object id (drawn once).
  bool goesFor(uint64_t volumeId);

  Engine& engine_;
  float skill_;
  ObjectRef runnerObject_;
  int framesInScene_ = 0;
  int tapCooldown_ = 0;
  bool fingerDown_ = false;
  glm::vec2 finger_ = kHome;
  struct Decision {
    uint64_t id = 0;
    bool wanted = false;
  };
  std::array<Decision, 64> decisions_{};  // a ring: cubes ahead are few, old ones drop out
  size_t nextDecision_ = 0;
};

// Creates an Autoplay on `engine`; keep it until the engine's last frame has run.
std::unique_ptr<Autoplay> installAutoplay(Engine& engine, float skill);

}  // namespace kelvora
