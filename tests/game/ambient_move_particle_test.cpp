// MoveParticle: the tour of its four targets, the fixed arrival threshold of 2, halting short
// of a target when stopDistance is 2 or more, and targets that travel with a parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/effects/move_particle.h"

namespace kelvora {
namespace {

constexpr double kDt = 0.125;  // seconds per frame (exact in binary)

// Targets at (10, 0), (10, 10), (0, 10), (0, 0) with z = 3; the particle starts at (0, 0, 5).
struct Tour {
  Tour(float speed, float stopDistance, bool underParent = false) {
    Object* parent = nullptr;
    if (underParent) {
      parent = &engine.createObject("Group");
      parent->setLocalPosition({100, 50, 20});
      parent->setLocalEulerDegrees({0, 90, 0});
    }
    const glm::vec2 at[] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
      Object& t = engine.createObject("T" + std::to_string(k), parent);
      t.setLocalPosition({at[k], 3});
      targets.push_back(&t);
    }
    Object& o = engine.createObject("Particle", parent);
    o.setLocalPosition({0, 0, 5});
    particle = &o.add<MoveParticle>();
    particle->speed = speed;
    particle->stopDistance = stopDistance;
    for (Object* t : targets) particle->tar.emplace_back(t);
  }
  glm::vec3 at() const { return particle->object().localPosition(); }
  float planeDistance(int k) const { return glm::length(glm::vec2(at()) - glm::vec2(targets[k]->localPosition())); }
  // Which targets it came near, in order (repeats of the same one folded).
  std::vector<int> visits(int frames) {
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) {
      engine.runFrame(kDt);
      EXPECT_EQ(at().z, 0.0f);
      for (int k = 0; k < 4; ++k)
        if (planeDistance(k) < 2.5f && (out.empty() || out.back() != k)) out.push_back(k);
    }
    return out;
  }

  Engine engine;
  std::vector<Object*> targets;
  MoveParticle* particle = nullptr;
};

TEST(MoveParticle, ToursTheFourTargetsInOrderInThePlaneZEqualsZero) {
  for (bool underParent : {false, true}) {
    SCOPED_TRACE(underParent ? "under a turned, moved parent" : "at the root");
    Tour tour(8, 0, underParent);
    const auto v = tour.visits(120);
    ASSERT_GE(v.size(), 6u);
    EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 6), (std::vector<int>{3, 0, 1, 2, 3, 0}));
  }
}

TEST(MoveParticle, FirstArrivalTakesTheFirstTargetAgain) {
  Tour tour(8, 0);  // one unit per frame
  int frames = 0;
  while (tour.planeDistance(0) >= 2 && frames++ < 20) tour.engine.runFrame(kDt);
  EXPECT_EQ(tour.at().x, 9.0f);
  EXPECT_EQ(tour.particle->i, 1);  // tar[0] taken again, the index moved on
  tour.engine.runFrame(kDt);
  EXPECT_EQ(tour.at().x, 10.0f);  // one more step toward tar[0]
  EXPECT_EQ(tour.particle->i, 2);
  tour.engine.runFrame(kDt);
  EXPECT_EQ(tour.at().y, 1.0f);  // now toward tar[1]
}

TEST(MoveParticle, StopDistanceOfTwoOrMoreHaltsShortOfTheTarget) {
  struct Case {
    float speed, stopDistance;
    float haltX;   // where it first comes within stopDistance of tar[0] at (10, 0)
    bool movesOn;  // it is then also closer than 2, so it heads for tar[1]
  };
  const Case cases[] = {
      {8, 2.5f, 8.0f, false},  // exactly 2 away: not below 2, so it stays
      {12, 2.5f, 7.5f, false},
      {8, 3.0f, 7.0f, false},
      {7.2f, 2.2f, 8.1f, true},  // 1.9 away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", stopDistance " << c.stopDistance);
    Tour tour(c.speed, c.stopDistance);
    int frames = 0;
    while (tour.planeDistance(0) > c.stopDistance && frames++ < 40) tour.engine.runFrame(kDt);
    EXPECT_NEAR(tour.at().x, c.haltX, 1e-4);
    const glm::vec3 halted = tour.at();
    for (int f = 0; f < 30; ++f) tour.engine.runFrame(kDt);
    if (c.movesOn) {
      EXPECT_GT(tour.at().y, 1.0f);
    } else {
      EXPECT_EQ(tour.at(), halted);
      EXPECT_EQ(tour.particle->i, 0);
    }
  }
}

TEST(MoveParticle, TooFewTargetsLeaveItWhereItIs) {
  Tour tour(8, 0);
  tour.particle->tar.resize(2);
  tour.particle->i = 2;
  for (int f = 0; f < 10; ++f) tour.engine.runFrame(kDt);
  EXPECT_EQ(tour.at(), glm::vec3(0, 0, 5));
}

}  // namespace
}  // namespace kelvora
