// Followers: cameras and objects that travel with the runner along the track only.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/player/camera_controller.h"
#include "game/player/follow_player.h"

namespace kelvora::testing {
namespace {

template <class Follower>
class FollowerTest : public ::testing::Test {};

using Followers = ::testing::Types<CameraController, FollowPlayer>;
TYPED_TEST_SUITE(FollowerTest, Followers);

TYPED_TEST(FollowerTest, TrailsFourUnitsFurtherAndCopiesOnlyTheRunnersZ) {
  Engine engine;
  Object& runner = engine.createObject("Player");
  runner.setLocalPosition({0.5f, 0, 20});
  Object& camera = engine.createObject("Camera");
  camera.setLocalPosition({0, 5.5f, 10});  // 10 behind
  camera.add<TypeParam>().target = &runner;

  engine.runFrame(1.0 / 60);
  EXPECT_EQ(camera.position(), glm::vec3(0, 5.5f, 6)) << "14 behind from the first late update";

  // Steering, a jump and a fall move the runner; the follower keeps its x and y.
  const glm::vec3 moves[] = {{2, 0, 25}, {-1.5f, 3, 31}, {-1.5f, -8, 31}, {0, 0, 40.25f}};
  for (const glm::vec3& to : moves) {
    runner.setPosition(to);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(camera.position(), glm::vec3(0, 5.5f, to.z - 14));
  }
}

}  // namespace
}  // namespace kelvora::testing
