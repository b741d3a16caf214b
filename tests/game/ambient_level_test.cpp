// The ambient animators in a real level scene: the closing show's pivot turns only once the
// level controller switches its `rotate` on, and the shown character blinks.
#include <gtest/gtest.h>

#include "game/effects/blink_controller.h"
#include "game/effects/rotate.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

class AmbientLevelTest : public LevelFixture {};

TEST_F(AmbientLevelTest, PivotTurnsOnlyInTheClosingShow) {
  open();
  Object* point = tm->point;
  ASSERT_NE(point, nullptr);
  auto* spin = point->get<rotate>();
  ASSERT_NE(spin, nullptr);
  EXPECT_FALSE(spin->enabled());
  EXPECT_FALSE(point->activeSelf());

  frames(1);
  PlayerManager::startTime = true;
  tm->songTime = 1.0f;  // the clock runs out in a second
  frames(60 * 3);       // + 1.3 s until the show takes the pivot
  EXPECT_TRUE(point->activeInHierarchy());
  EXPECT_TRUE(spin->enabled());
  const glm::quat before = point->localRotation();
  frames(30);  // 0.5 s at 90 degrees per second
  const glm::quat turn = glm::inverse(before) * point->localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 45.0f, 1.0f);
  EXPECT_NEAR(glm::length(point->position() - runner->position()), 0.0f, 0.05f);  // it follows the runner
}

TEST_F(AmbientLevelTest, ShownCharacterBlinks) {
  open();
  frames(1);
  Object* eye = nullptr;
  for (Object* model : runner->children())
    if (model->activeSelf())
      if (auto* b = model->getInChildren<BlinkController>()) eye = &b->object();
  ASSERT_NE(eye, nullptr);
  const float open = eye->localScale().y;
  float least = open;
  for (int f = 0; f < 60 * 3; ++f) {
    frames(1);
    least = std::min(least, eye->localScale().y);
  }
  EXPECT_LT(least, open * 0.5f);                        // it closed
  EXPECT_NEAR(eye->localScale().y, open, open * 0.05f);  // and opened again
}

}  // namespace
}  // namespace kelvora::testing
