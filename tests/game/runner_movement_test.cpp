// Player movement: forward motion, the slow speed-up, and steering after the first finger.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/physics/rigid_body.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

// Raises `timeFinished` from its every-frame step when armed, as the level clock does: after
// the runner's own every-frame step of that frame.
class ClockEnd : public Component {
  KELVORA_COMPONENT(ClockEnd)

 public:
  bool armed = false;
  void onFrame() override {
    if (armed) TileManager::timeFinished = true;
  }
};

// A runner on its own: the swipe detector and run-start watcher (so a real tap starts it), a
// kinematic body and the movement component, standing at z 10.
struct Rig {
  TempPrefs prefs{"move"};
  Engine engine;
  Object* runner = nullptr;
  PlayerMovement* pm = nullptr;
  RigidBody* body = nullptr;
  ClockEnd* clockEnd = nullptr;

  Rig() {
    resetRunState();
    engine.provide<PrefsStore>(&prefs.store);
    engine.createObject("SwipeManager").add<SwipeManager>();
    engine.createObject("PlayerManager").add<PlayerManager>();
    runner = &engine.createObject("Player");
    runner->setLocalPosition({0, 0, 10});
    RigidBody::Def def;
    def.kinematic = true;
    def.useGravity = false;
    body = &runner->add<RigidBody>(def);
    pm = &runner->add<PlayerMovement>();
    clockEnd = &engine.createObject("Clock").add<ClockEnd>();
    frame();  // first frames: speed 27, time scale 1
  }
  ~Rig() { resetRunState(); }

  // One frame of `seconds` (0.02: exactly one physics step) with at most one touch.
  void frame(double seconds = Time::kFixedStep) { engine.runFrame(seconds); }
  void frame(glm::vec2 at, TouchPhase phase, double seconds = Time::kFixedStep) {
    engine.input().beginFrame();
    engine.input().addTouch({0, at, {}, phase});
    engine.runFrame(seconds);
    engine.input().beginFrame();
  }
  void start() { PlayerManager::isGameStarted = true; }
  float x() const { return runner->localPosition().x; }
};

constexpr float kSame = std::numeric_limits<float>::quiet_NaN();  // the target is not touched

TEST(PlayerMovement, SteeringFollowsTheFingersHorizontalMovement) {
  struct Case {
    const char* name;
    float runnerX, mapWidth, initX;
    TouchPhase phase;
    glm::vec2 touch;
    float target;  // positionX afterwards, kSame when unchanged
    int direction; // sign of the runner's sideways move
  };
  const Case cases[] = {
      {"finger left, clamped", 0, 2, 300, TouchPhase::Moved, {290, 500}, -2, -1},
      {"a hair left: 0.5 beyond", 0.5f, 2, 300, TouchPhase::Moved, {299.75f, 500}, -0.25f, -1},
      {"a hair right: 0.5 beyond", 0.5f, 2, 300, TouchPhase::Moved, {300.25f, 500}, 1.25f, +1},
      {"far right, clamped", 1.8f, 2, 300, TouchPhase::Moved, {500, 500}, 2, +1},
      {"a wider track", 0, 3, 300, TouchPhase::Moved, {600, 500}, 3, +1},
      {"at the edge, pushing out", 2, 2, 300, TouchPhase::Moved, {600, 500}, 2, 0},
      {"vertical only (dx = 0)", 1, 2, 300, TouchPhase::Moved, {300, 800}, kSame, 0},
      {"resting finger", 1, 2, 300, TouchPhase::Stationary, {400, 500}, kSame, 0},
      {"canceled", 1, 2, 300, TouchPhase::Canceled, {400, 500}, kSame, 0},
      {"lifted", 1, 2, 300, TouchPhase::Ended, {400, 500}, kSame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.start();
    rig.pm->mapWidth = c.mapWidth;
    rig.pm->touching = true;
    rig.pm->initTouch.position = {c.initX, 500};
    rig.pm->positionX = 0.125f;  // marks an untouched target
    rig.runner->setLocalPosition({c.runnerX, 0, 10});
    rig.frame(c.touch, c.phase);

    EXPECT_FLOAT_EQ(rig.pm->positionX, std::isnan(c.target) ? 0.125f : c.target);
    const float moved = rig.x() - c.runnerX;
    if (c.direction == 0) {
      EXPECT_NEAR(moved, 0.0f, 1e-5f);
    } else {
      EXPECT_EQ(moved > 0 ? 1 : -1, c.direction);
      EXPECT_LT(std::abs(moved), std::abs(c.target - c.runnerX)) << "only part of the way per step";
    }
    EXPECT_GT(rig.runner->position().z, 10.0f) << "forward motion goes on";
    const bool moveSample = c.phase == TouchPhase::Moved;
    EXPECT_EQ(rig.pm->initTouch.position, moveSample ? c.touch : glm::vec2(c.initX, 500));
    EXPECT_EQ(rig.pm->touching, c.phase != TouchPhase::Ended);
  }
}

TEST(PlayerMovement, AStepCoversItsFractionAndASecondStepInTheFrameNoMore) {
  Rig one, two;
  for (Rig* r : {&one, &two}) {
    r->start();
    r->pm->touching = true;
    r->pm->initTouch.position = {300, 500};
  }
  PlayerMovement::TestingSpeed = 27;  // shared by both rigs
  one.frame({320, 500}, TouchPhase::Moved, Time::kFixedStep);
  PlayerMovement::TestingSpeed = 27;
  two.frame({320, 500}, TouchPhase::Moved, 2 * Time::kFixedStep);
  // 27 units/s x 0.02 s x 0.14 of the way to x = 2, turned about the origin at z ~ 10.5.
  EXPECT_NEAR(one.x(), 0.1495f, 0.003f);
  EXPECT_NEAR(two.x(), one.x(), 1e-5f) << "the second step measures dx = 0";
  EXPECT_GT(two.runner->position().z, one.runner->position().z + 0.5f);
}

// Autoplay plans its finger with steeringPixelsFor: the runner must then move as planned.
TEST(PlayerMovement, AFingerMovementOfSteeringPixelsForMovesTheRunnerThatFar) {
  struct Case {
    float runnerX, move;
  };
  for (const Case& c : {Case{0, 0.1f}, Case{0, -0.1f}, Case{0.8f, -0.15f}, Case{-1.2f, 0.06f}}) {
    SCOPED_TRACE(std::to_string(c.runnerX) + " by " + std::to_string(c.move));
    Rig rig;
    rig.start();
    rig.pm->touching = true;
    rig.pm->initTouch.position = {300, 500};
    rig.runner->setLocalPosition({c.runnerX, 0, 10});
    PlayerMovement::TestingSpeed = 27;
    const float pixels = steeringPixelsFor(c.move, steeringRate(27, static_cast<float>(Time::kFixedStep)));
    ASSERT_GT(pixels, 0);
    rig.frame({300 + (c.move > 0 ? pixels : -pixels), 500}, TouchPhase::Moved);
    EXPECT_NEAR(rig.x() - c.runnerX, c.move, 0.05f * std::abs(c.move));
  }
}

TEST(PlayerMovement, TheStartingTapIsNeverABeganTouch) {
  // In a fresh scene the reference sample is the screen origin: a drag left of the tap still
  // sends the runner to the right edge.
  Rig rig;
  rig.frame({360, 400}, TouchPhase::Began);
  ASSERT_TRUE(PlayerManager::isGameStarted);
  EXPECT_FALSE(rig.pm->touching);
  rig.frame({355, 400}, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(rig.pm->positionX, 2.0f);
  EXPECT_GT(rig.x(), 0.0f);
}

TEST(PlayerMovement, ACanceledTouchKeepsItsLastSampleForTheNextPress) {
  Rig rig;
  rig.start();
  rig.frame({300, 400}, TouchPhase::Began);
  rig.frame({320, 400}, TouchPhase::Moved);
  rig.frame({340, 400}, TouchPhase::Canceled);
  rig.frame({100, 400}, TouchPhase::Began);  // not registered: still "touching"
  EXPECT_EQ(rig.pm->initTouch.position, glm::vec2(320, 400));
  const float before = rig.x();
  rig.frame({110, 400}, TouchPhase::Moved);  // measured from 320: 210 px to the left
  EXPECT_FLOAT_EQ(rig.pm->positionX, -2.0f);
  EXPECT_LT(rig.x(), before);
}

TEST(PlayerMovement, SpeedsUpFrom27To53AtATenthPerSecond) {
  Rig rig;
  EXPECT_FLOAT_EQ(rig.pm->speed, 27.0f);
  rig.start();
  for (int i = 0; i < 500; ++i) rig.frame();  // 10 s
  EXPECT_NEAR(rig.pm->speed, 28.0f, 0.01f);
  EXPECT_FLOAT_EQ(PlayerMovement::TestingSpeed, rig.pm->speed);
  EXPECT_NEAR(rig.body->velocity().z, PlayerMovement::TestingSpeed, 0.01f) << "forward x speed x 0.02 x 50";
  for (int i = 0; i < 50 * 290; ++i) rig.frame();
  EXPECT_GE(rig.pm->speed, 53.0f);
  EXPECT_LT(rig.pm->speed, 53.003f);

  // The test reads the published speed, a frame old: five steps in one frame all add.
  Rig lag;
  lag.start();
  lag.pm->speed = PlayerMovement::TestingSpeed = 52.995f;
  lag.frame(5 * Time::kFixedStep);
  EXPECT_NEAR(lag.pm->speed, 53.005f, 1e-4f);
  lag.frame();
  EXPECT_NEAR(lag.pm->speed, 53.005f, 1e-4f);
}

TEST(PlayerMovement, TheEndOfTheClockStopsTheRunnerForGood) {
  Rig rig;
  rig.start();
  for (int i = 0; i < 10; ++i) rig.frame();
  rig.clockEnd->armed = true;
  rig.frame();
  EXPECT_GT(rig.pm->speed, 27.0f);
  EXPECT_GT(PlayerMovement::TestingSpeed, 27.0f) << "published before the clock ended";
  const glm::vec3 at = rig.runner->position();
  rig.pm->touching = true;
  rig.frame({600, 400}, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(rig.pm->speed, 0.0f);
  EXPECT_FLOAT_EQ(PlayerMovement::TestingSpeed, 0.0f) << "one frame later";
  EXPECT_EQ(rig.runner->position(), at);
  for (int i = 0; i < 5; ++i) rig.frame();
  EXPECT_FLOAT_EQ(rig.pm->speed, 0.0f);
  EXPECT_EQ(rig.runner->position(), at);
}

TEST(PlayerMovement, NothingMovesWhileTheRunIsNotOn) {
  struct Case {
    const char* name;
    bool started, levelComplete, fallen;
  };
  for (const Case& c : {Case{"before the tap", false, false, false}, Case{"level complete", true, true, false},
                        Case{"fallen", true, false, true}}) {
    SCOPED_TRACE(c.name);
    Rig rig;
    PlayerManager::isGameStarted = c.started;
    PlayerManager::gameOver = c.levelComplete;
    PlayerController::GameisEnded = c.fallen;
    rig.pm->touching = true;
    rig.pm->speed = 40;
    const glm::vec3 at = rig.runner->position();
    rig.frame({600, 400}, TouchPhase::Moved);
    rig.frame({100, 400}, TouchPhase::Moved);
    EXPECT_EQ(rig.runner->position(), at);
    EXPECT_FLOAT_EQ(rig.pm->speed, 40.0f) << "the speed is kept for a revival";
  }
}

}  // namespace
}  // namespace kelvora::testing
