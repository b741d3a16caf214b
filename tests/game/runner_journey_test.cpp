// The runner in a real level scene with physics: a tap starts it, it runs into a cube.
#include <gtest/gtest.h>

#include "engine/device/device_services.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/text.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

class RunnerJourneyTest : public PhysicalLevelFixture {
 protected:
  int pieces() const {
    int n = 0;
    engine.forEachObject([&n](const Object& o) { n += o.name() == "Piece" && !o.isDestroyed(); });
    return n;
  }

};

TEST_F(RunnerJourneyTest, ATapStartsTheRunAndTheFirstCubeBreaks) {
  open();
  // The opening track is the plain segment; make it the one with three cubes down the middle.
  ASSERT_GE(tm->tileTemplates.size(), 2u);
  tm->tileTemplates[0] = tm->tileTemplates[1];
  frames(1);
  ASSERT_FALSE(tm->activeTiles.empty());
  ASSERT_EQ(tm->activeTiles[0]->name(), "first_cubes");
  Object* cube = tm->activeTiles[0]->find("Cube0");
  ASSERT_NE(cube, nullptr);
  ASSERT_EQ(cube->tag(), "Obstacle");

  frames(30);
  EXPECT_FLOAT_EQ(runner->position().z, 0.0f) << "waiting for the tap";
  touch(TouchPhase::Began);
  touch(TouchPhase::Ended);
  ASSERT_TRUE(PlayerManager::isGameStarted);

  for (int i = 0; i < 120 && runner->position().z < cube->position().z + 1; ++i) frames(1);
  ASSERT_GT(runner->position().z, cube->position().z + 1) << "the runner did not get past the cube";
  EXPECT_FALSE(cube->activeSelf()) << "the cube broke";
  EXPECT_EQ(PlayerController::_Score, 5);
  EXPECT_EQ(PlayerController::HitCounter, 1);
  EXPECT_EQ(PlayerController::MissedCounter, 0);
  EXPECT_EQ(pieces(), 2);
  EXPECT_EQ(device.vibrations(), std::vector<int>{40});
  EXPECT_FALSE(PlayerController::GameisEnded);
  EXPECT_EQ(prefs.getInt(keys::HighScore), 5);
  EXPECT_EQ(engine.find("Canvas/GamePanel/Score")->get<Text>()->text, "5");
}

}  // namespace
}  // namespace kelvora::testing
