// Smooth motion: the runner and the camera are drawn between the last two physics states by
// the frame's leftover time, so every displayed frame moves at any refresh rate, while the
// runner's game position changes only in the 50 Hz physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/component.h"
#include "engine/device/device_services.h"
#include "engine/physics/physics_world.h"
#include "game/player/camera_controller.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

// Counts the physics steps that run.
class StepCounter : public Component {
  KELVORA_COMPONENT(StepCounter)

 public:
  void onPhysicsStep() override { ++steps; }
  int steps = 0;
};

// Parameter: the display's refresh rate, in Hz (one frame of real time each).
class SmoothMotionTest : public PhysicalLevelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SmoothMotionTest, TheDrawnRunnerAndCameraMoveEveryFrameWhileTheGamePositionKeepsToTheStep) {
  const int hz = GetParam();
  open();
  frames(10);
  touch(TouchPhase::Began);
  touch(TouchPhase::Ended);
  ASSERT_TRUE(PlayerManager::isGameStarted);
  const CameraController* cameraFollower = engine.findFirst<CameraController>();
  ASSERT_NE(cameraFollower, nullptr);
  const Object& camera = cameraFollower->object();
  const StepCounter& counter = engine.createObject("StepCounter").add<StepCounter>();
  frames(30);  // under way

  const double dt = 1.0 / hz;
  float drawnBefore = runner->drawMatrix()[3].z, cameraBefore = camera.drawMatrix()[3].z;
  float gameBefore = runner->position().z;
  int framesWithoutStep = 0, stepsSeen = 0;
  for (int i = 0; i < hz; ++i) {  // one second, on the opening stretch
    const int stepsBefore = counter.steps;
    frames(1, dt);
    const bool stepped = counter.steps > stepsBefore;
    ASSERT_LE(counter.steps - stepsBefore, 1) << "frame " << i << ": frames this short hold at most one step";
    ASSERT_FALSE(PlayerController::GameisEnded) << "frame " << i;
    const float drawn = runner->drawMatrix()[3].z, cameraDrawn = camera.drawMatrix()[3].z;
    const float game = runner->position().z;
    ASSERT_GT(drawn, drawnBefore) << "frame " << i << ": the drawn runner stood still";
    ASSERT_GT(cameraDrawn, cameraBefore) << "frame " << i << ": the drawn camera stood still";
    // Drawn between the last two states: never ahead of the game, nor behind the state before.
    ASSERT_LE(drawn, game + 1e-4f) << "frame " << i;
    if (stepped) {
      ++stepsSeen;
      ASSERT_GT(game, gameBefore) << "frame " << i << ": a physics step ran but the runner did not move";
      ASSERT_GE(drawn, gameBefore - 1e-4f) << "frame " << i;
    } else {
      ++framesWithoutStep;
      ASSERT_EQ(game, gameBefore) << "frame " << i << ": the game position moved outside the physics step";
    }
    drawnBefore = drawn;
    cameraBefore = cameraDrawn;
    gameBefore = game;
  }
  EXPECT_NEAR(stepsSeen, 50, 1) << "50 steps a second of game time";
  EXPECT_GT(framesWithoutStep, 0) << "at " << hz << " Hz some frames have no physics step";
}

INSTANTIATE_TEST_SUITE_P(RefreshRates, SmoothMotionTest, ::testing::Values(60, 144));

}  // namespace
}  // namespace kelvora::testing
