// Tweens: easing endpoints, timing against the two clocks, loop types, and tweens that outlive
// their target object.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

namespace kelvora {
namespace {

// Each call carries on from the engine's current time, so successive calls add up: 0.5 and then
// 0.25 leave the tweens at 0.75 s.
void runSeconds(Engine& e, double seconds, double step = 0.125) {
  for (double t = 0; t < seconds - 1e-9; t += step) e.runFrame(step);
}

TEST(TweenEasing, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
  // Walks the enum by number and takes InOutSine as its last value; a curve placed after it would
  // not be covered.
  for (int i = 0; i <= static_cast<int>(Ease::InOutSine); ++i) {
    const Ease c = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(easeName(c)));
    EXPECT_EQ(ease(c, 0.0f), 0.0f);
    EXPECT_EQ(ease(c, 1.0f), 1.0f);
    EXPECT_EQ(ease(c, -3.0f), 0.0f);
    EXPECT_EQ(ease(c, 7.0f), 1.0f);
    const float mid = ease(c, 0.5f);
    EXPECT_TRUE(std::isfinite(mid));
    // The range leaves room for curves that dip below 0 or swing past 1 on the way, while still
    // catching a runaway result.
    EXPECT_GT(mid, -0.5f);
    EXPECT_LT(mid, 1.5f);
  }
}

TEST(TweenEasing, CurvesHaveTheirShapes) {
  // The values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad
  // at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutSine at a third is the sine of 30 degrees, 0.5.
  struct Case {
    Ease curve;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutSine, 1.0f / 3, 0.5f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first bounce touches the ground
  };
  for (const Case& c : cases) EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5f) << easeName(c.curve);
  // Back curves overshoot the end, elastic ones swing past it.
  EXPECT_GT(ease(Ease::OutBack, 0.6f), 1.0f);
  // InBack first pulls back below its start.
  EXPECT_LT(ease(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(ease(Ease::OutElastic, 0.1f), 1.0f);
}

class TweenRun : public ::testing::Test {
 protected:
  Engine engine;
  // Initialised from engine, so it has to stay declared after it. The engine owns the object; this
  // is only a reference.
  Object& obj = engine.createObject("box");
};

TEST_F(TweenRun, MovesOverItsDurationFromTheNextFrameAndCompletesOnce) {
  int completed = 0;
  obj.setLocalPosition({1, 0, 0});
  // No start value is given, so the tween begins from the current position: from 1 to 5 puts the
  // halfway point at 3.
  TweenId id = Tween::moveLocal(obj, {5, 0, 0}, TweenDef{}.over(1).easing(Ease::Linear).then([&] { ++completed; }));
  EXPECT_TRUE(Tween::isPlaying(engine, id));
  runSeconds(engine, 0.5);
  EXPECT_FLOAT_EQ(obj.localPosition().x, 3.0f);
  runSeconds(engine, 0.5);
  EXPECT_EQ(obj.localPosition(), glm::vec3(5, 0, 0));  // exact end value
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tween::isPlaying(engine, id));
  // Runs on well past the end to show that the callback does not fire a second time.
  runSeconds(engine, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenRun, ScaledTweensStandStillAtTimeScaleZeroRealTimeOnesRun) {
  Object& menu = engine.createObject("menu");
  Tween::scaleTo(obj, {0, 0, 0}, {2, 2, 2}, TweenDef{}.over(1).easing(Ease::Linear));
  Tween::scaleTo(menu, {0, 0, 0}, {2, 2, 2}, TweenDef{}.over(1).easing(Ease::Linear).inRealTime());
  EXPECT_EQ(obj.localScale(), glm::vec3(0));  // the start value shows at once
  engine.time().setTimeScale(0);
  runSeconds(engine, 0.5);
  EXPECT_EQ(obj.localScale(), glm::vec3(0));
  // The menu is on the real clock and covers half its way to 2, although game time stands still.
  EXPECT_FLOAT_EQ(menu.localScale().x, 1.0f);
  engine.time().setTimeScale(2);  // game time runs at twice real time
  // A quarter second of real time is half a second of game time at scale 2. That takes obj to 1.0,
  // while the menu reaches 0.75 s in all and so 1.5.
  runSeconds(engine, 0.25);
  EXPECT_FLOAT_EQ(obj.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(menu.localScale().x, 1.5f);
}

TEST_F(TweenRun, DelayWaitsAndTakesTheStartValueWhenItEnds) {
  Tween::moveLocal(obj, {10, 0, 0}, TweenDef{}.over(1).after(0.5).easing(Ease::Linear));
  runSeconds(engine, 0.25);
  EXPECT_EQ(obj.localPosition().x, 0.0f);
  obj.setLocalPosition({4, 0, 0});  // moved by something else during the delay
  // The first 0.25 s use up the delay and the other 0.5 s are half of the move: from 4 to 10 that
  // is 7. A start value taken when the tween was created would give 5 instead.
  runSeconds(engine, 0.25 + 0.5);
  EXPECT_FLOAT_EQ(obj.localPosition().x, 7.0f);
}

TEST_F(TweenRun, LoopTypesLandWhereTheyShould) {
  // The first check falls a quarter into the second loop. Restart is back at 2.5, Incremental adds
  // it to the 10 already covered, and Yoyo is returning, at 10 - 2.5 = 7.5.
  struct Case {
    LoopType type;
    float atOneAndAQuarter, atEnd;
  } cases[] = {
      {LoopType::Restart, 2.5f, 10.0f},
      {LoopType::Incremental, 12.5f, 20.0f},
      {LoopType::Yoyo, 7.5f, 0.0f},
  };
  for (const Case& c : cases) {
    Object& o = engine.createObject("looper");
    Tween::moveLocal(o, {0, 0, 0}, {10, 0, 0}, TweenDef{}.over(1).easing(Ease::Linear).repeat(2, c.type));
    runSeconds(engine, 1.25);
    EXPECT_FLOAT_EQ(o.localPosition().x, c.atOneAndAQuarter) << static_cast<int>(c.type);
    // Ends at 2.25 s, past both loops, so the value has settled and no tween may be left on the
    // object.
    runSeconds(engine, 1.0);
    EXPECT_FLOAT_EQ(o.localPosition().x, c.atEnd) << static_cast<int>(c.type);
    EXPECT_EQ(Tween::playingCount(o), 0);
  }
}

// Rotations are compared by what they do to a direction, because a quaternion and its negative
// stand for the same rotation and would not compare equal.
glm::vec3 turned(const Object& o, glm::vec3 v) { return o.localRotation() * v; }

TEST_F(TweenRun, RotationTakesTheShortestPathAndIncrementalSpinsKeepTurning) {
  // 270 degrees about y is reached the short way: -90 degrees.
  Tween::rotateTo(obj, {0, 270, 0}, TweenDef{}.over(1).easing(Ease::Linear));
  // Halfway along the short path is -45 degrees, which turns the z axis to about (-0.71, 0, 0.71).
  // The long way round would stand at 135 degrees, with both signs reversed.
  runSeconds(engine, 0.5);
  const glm::vec3 half = turned(obj, {0, 0, 1});
  EXPECT_NEAR(half.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(half.z, std::sqrt(0.5f), 1e-4f);
  runSeconds(engine, 0.5);
  EXPECT_NEAR(turned(obj, {0, 0, 1}).x, -1.0f, 1e-4f);

  // A quarter turn per 0.5 s loop, forever: after 1.75 s the object has turned 315 degrees.
  Object& piece = engine.createObject("piece");
  Tween::rotateBy(piece, {0, 0, 1}, 90, TweenDef{}.over(0.5).easing(Ease::Linear).forever(LoopType::Incremental));
  // Three and a half loops of 90 degrees make 315, so the x axis points to the cosine and sine of
  // 315 degrees, about (0.71, -0.71).
  runSeconds(engine, 1.75);
  const glm::vec3 x = turned(piece, {1, 0, 0});
  EXPECT_NEAR(x.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(x.y, -std::sqrt(0.5f), 1e-4f);

  // The cube halves' spin: rotate towards euler angles, endless, each loop adding the turn again.
  Object& half2 = engine.createObject("half");
  Tween::rotateTo(half2, {0, 0, 90}, TweenDef{}.over(0.25).easing(Ease::Linear).forever(LoopType::Incremental));
  runSeconds(engine, 0.5);
  EXPECT_NEAR(turned(half2, {1, 0, 0}).x, -1.0f, 1e-4f);  // two loops: 180 degrees
}

TEST_F(TweenRun, TweenOnADestroyedObjectEndsWithoutTouchingIt) {
  bool completed = false;
  Object& doomed = engine.createObject("doomed");
  TweenId id = Tween::move(doomed, {0, 9, 0}, TweenDef{}.over(1).then([&] { completed = true; }));
  // This callback reads the object through a reference, so a single call after the destruction
  // would already touch it. The tween has to end together with its target.
  Tween::value(doomed, 0, 1, [&](float) { ASSERT_FALSE(doomed.isDestroyed()); }, TweenDef{}.over(1));
  runSeconds(engine, 0.25);
  engine.destroy(doomed);
  runSeconds(engine, 2);  // ASan reports any touch of the freed object
  // Losing the target is not a completion, so then() must not run.
  EXPECT_FALSE(completed);
  EXPECT_FALSE(Tween::isPlaying(engine, id));
  Tween::kill(engine, id);  // a stale handle is harmless
}

TEST_F(TweenRun, CompletionCallbackMayDestroyItsObjectOrChainANewTween) {
  Object& chained = engine.createObject("chained");
  int chainedDone = 0;
  // The callback starts a new tween while the old one is still being completed, so adding tweens
  // at that moment has to work.
  Tween::moveLocal(chained, {1, 0, 0}, TweenDef{}.over(0.25).then([&] {
    Tween::moveLocal(chained, {1, 1, 0}, TweenDef{}.over(0.25).then([&] { ++chainedDone; }));
  }));
  Object& doomed = engine.createObject("doomed");
  Tween::scaleTo(doomed, {2, 2, 2}, TweenDef{}.over(0.25).then([&] { engine.destroy(doomed); }));
  // Still has most of its 5 s to go when the tween above destroys their common object from its
  // callback, so it must end without running on.
  Tween::scaleTo(doomed, {3, 3, 3}, TweenDef{}.over(5));
  runSeconds(engine, 1);
  EXPECT_EQ(chained.localPosition(), glm::vec3(1, 1, 0));
  EXPECT_EQ(chainedDone, 1);
  EXPECT_EQ(engine.find("doomed"), nullptr);
}

TEST_F(TweenRun, KillByIdAndByTarget) {
  int completed = 0;
  TweenId a = Tween::moveLocal(obj, {10, 0, 0}, TweenDef{}.over(1).easing(Ease::Linear));
  TweenId b = Tween::scaleTo(obj, {3, 3, 3}, TweenDef{}.over(1).then([&] { ++completed; }));
  runSeconds(engine, 0.5);
  Tween::kill(engine, a);
  EXPECT_FALSE(Tween::isPlaying(engine, a));
  EXPECT_TRUE(Tween::isPlaying(engine, b));
  runSeconds(engine, 0.25);
  // Half of the way to 10, where it was at the kill; the 0.25 s since then have not moved it.
  EXPECT_FLOAT_EQ(obj.localPosition().x, 5.0f);  // stopped where it stood
  // Returns 1 because the move was killed before and only the scale tween remains. With complete
  // set, that one jumps to its end value and its callback runs.
  EXPECT_EQ(Tween::killAll(obj, /*complete=*/true), 1);
  EXPECT_EQ(obj.localScale(), glm::vec3(3));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenRun, PausesWhileItsObjectIsInactive) {
  Tween::moveLocal(obj, {8, 0, 0}, TweenDef{}.over(1).easing(Ease::Linear));
  runSeconds(engine, 0.25);
  obj.setActive(false);
  // These two seconds must not count: 0.25 s before the pause gave 8 * 0.25 = 2, and the 0.75 s
  // after it finish the move exactly.
  runSeconds(engine, 2);
  EXPECT_FLOAT_EQ(obj.localPosition().x, 2.0f);
  obj.setActive(true);
  runSeconds(engine, 0.75);
  EXPECT_FLOAT_EQ(obj.localPosition().x, 8.0f);
}

}  // namespace
}  // namespace kelvora
