// Humanoid poses: every pose keeps the skeleton sane; the moves are distinct; the dance dances.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/humanoid.h"
#include "content/characters/humanoid_poses.h"
#include "engine/core/engine.h"

namespace kelvora {
namespace {

namespace hp = humanoid_poses;

class PoseTest : public ::testing::Test {
 protected:
  PoseTest() {
    Object& root = engine.createObject("runner");
    const HumanoidSkeleton s = buildHumanoidSkeleton(engine, root, HumanoidProportions{});
    for (Object* b : s.list()) rest.push_back({b->localPosition(), b->localRotation(), b->localScale()});
  }
  Pose at(PoseFunction f, double seconds) {
    Pose out = rest;
    PoseWriter w(rest, out, seconds);
    f(w);
    return out;
  }
  Engine engine;
  Pose rest;
};

// Largest angle in degrees between the two poses' rotations of any bone, plus the hips' travel.
float difference(const Pose& a, const Pose& b) {
  float most = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const float d = std::abs(glm::dot(a[i].rotation, b[i].rotation));
    most = std::max(most, glm::degrees(2 * std::acos(std::min(1.0f, d))));
  }
  return most + 100 * glm::length(a[Hips].position - b[Hips].position);
}

struct Named {
  const char* name;
  PoseFunction pose;
};
const Named kPoses[] = {
    {"ready", hp::ready},         {"run", hp::run},           {"frontKick", hp::frontKick},
    {"sideKick", hp::sideKick},   {"spinKick", hp::spinKick}, {"jumpKick", hp::jumpKick},
    {"punch", hp::punch},         {"knockBack", hp::knockBack}, {"fallLeft", hp::fallLeft},
    {"fallRight", hp::fallRight}, {"idle", hp::idle},         {"dance", hp::dance},
};

TEST_F(PoseTest, EveryPoseKeepsBonesFiniteAndMovesThem) {
  for (const Named& n : kPoses) {
    SCOPED_TRACE(n.name);
    float moved = 0;
    for (double t = 0; t <= 12; t += 0.05) {
      const Pose p = at(n.pose, t);
      for (const BonePose& b : p) {
        ASSERT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.y) && std::isfinite(b.position.z));
        ASSERT_NEAR(glm::length(b.rotation), 1.0f, 1e-4f);
        ASSERT_LT(glm::length(b.position), 10.0f);
      }
      moved = std::max(moved, difference(p, rest));
    }
    EXPECT_GT(moved, 15.0f);
  }
}

TEST_F(PoseTest, TheFourKicksAndThePunchAreDistinctMoves) {
  const PoseFunction moves[] = {hp::frontKick, hp::sideKick, hp::spinKick, hp::jumpKick, hp::punch};
  for (size_t i = 0; i < std::size(moves); ++i)
    for (size_t j = i + 1; j < std::size(moves); ++j)
      EXPECT_GT(difference(at(moves[i], 0.2), at(moves[j], 0.2)), 40.0f) << i << " vs " << j;
}

// A hurdle throws the runner back, so the body lies in front of the bar, never through it.
TEST_F(PoseTest, FallsGoBackFromAHurdleAndOffLeftAndRight) {
  const glm::vec3 restHips = rest[Hips].position;
  const glm::vec3 back = at(hp::knockBack, 1.5)[Hips].position - restHips;
  const glm::vec3 left = at(hp::fallLeft, 1.5)[Hips].position - restHips;
  const glm::vec3 right = at(hp::fallRight, 1.5)[Hips].position - restHips;
  EXPECT_LT(back.z, -0.3f);
  EXPECT_LT(back.y, -0.5f);
  EXPECT_LT(left.x, -0.3f);  // the runner's left is -x
  EXPECT_GT(right.x, 0.3f);
  EXPECT_LT(left.y, -1.0f);  // and down off the edge
  EXPECT_LT(right.y, -1.0f);
}

TEST_F(PoseTest, TheDanceChangesMovesOverSeveralSecondsAndLoops) {
  // One sample from the middle of each two-second move: all different from each other.
  const double samples[] = {1.0, 3.0, 5.0, 7.0};
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j)
      EXPECT_GT(difference(at(hp::dance, samples[i]), at(hp::dance, samples[j])), 30.0f) << samples[i] << " vs " << samples[j];
  // Arms and hips move within a move too.
  EXPECT_GT(difference(at(hp::dance, 0.5), at(hp::dance, 1.0)), 15.0f);
  // It loops without a jump.
  for (double t : {0.0, 2.4, 5.7})
    EXPECT_LT(difference(at(hp::dance, t), at(hp::dance, t + hp::kDanceLoopSeconds)), 0.5f);
  EXPECT_LT(difference(at(hp::dance, hp::kDanceLoopSeconds - 0.01), at(hp::dance, 0.0)), 8.0f);
}

}  // namespace
}  // namespace kelvora
