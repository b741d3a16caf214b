// Animator: parameter-driven state machines, blends, exit times, enabling and clocks, on small
// controllers of the test's own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"

namespace kelvora {
namespace {

// A one-bone controller: "Low" leaves the bone at rest, "High" turns it 90 degrees about x.
AnimatorController twoPoses(double blend, double exitTime = 0, std::string from = {}) {
  AnimatorController c;
  c.addState("Low");
  c.addState("High", [](PoseWriter& p) { p.turn(0, {90, 0, 0}); });
  c.addState("Other");
  c.addTransition({.from = from, .to = "High", .when = {{"up", true}}, .exitTime = exitTime, .blendSeconds = blend});
  c.addTransition({.from = {}, .to = "Low", .when = {{"up", false}}, .exitTime = 0, .blendSeconds = blend});
  return c;
}

float turnDegrees(const Object& o) { return glm::degrees(glm::angle(o.localRotation())); }

TEST(AnimatorBlend, CrossFadeReachesTheTargetPose) {
  Engine engine;
  Object& o = engine.createObject("bone");
  auto& a = o.add<Animator>();
  a.setController(twoPoses(0.2));
  a.update(0.05);
  EXPECT_NEAR(turnDegrees(o), 0.0f, 1e-3f);
  a.setBool("up", true);
  a.update(0.1);  // half way, and the smooth step is symmetric
  EXPECT_TRUE(a.isBlending());
  EXPECT_NEAR(turnDegrees(o), 45.0f, 1e-2f);
  a.update(0.1);
  EXPECT_FALSE(a.isBlending());
  EXPECT_NEAR(turnDegrees(o), 90.0f, 1e-3f);
  // Back down from the middle of a blend: it fades from what is shown, without a jump.
  a.setBool("up", false);
  a.update(0.1);
  a.setBool("up", true);
  a.update(0.0);
  EXPECT_NEAR(turnDegrees(o), 45.0f, 1e-2f);
}

TEST(AnimatorTransitions, ExitTimeAndFromStateGateATransition) {
  Engine engine;
  auto& a = engine.createObject("bone").add<Animator>();
  a.setController(twoPoses(0, /*exitTime=*/1.0, /*from=*/"Low"));
  a.setBool("up", true);
  a.update(0.5);
  EXPECT_EQ(a.state(), "Low");  // 0.5 s in "Low": too early
  a.update(0.5);
  a.update(0.0);
  EXPECT_EQ(a.state(), "High");
  a.play("Other");
  a.setBool("up", true);
  a.update(2);
  EXPECT_EQ(a.state(), "Other");  // only "Low" leads to "High"
}

TEST(AnimatorEnable, ADisabledAnimatorHoldsItsPoseAndTheDumpSaysSo) {
  Engine engine;
  Object& o = engine.createObject("Player");
  auto& a = o.add<Animator>();
  a.setController(twoPoses(0));
  a.setBool("up", true);
  engine.runFrame(0.1);
  engine.runFrame(0.1);
  EXPECT_NEAR(turnDegrees(o), 90.0f, 1e-3f);
  a.setEnabled(false);
  a.setBool("up", false);
  for (int i = 0; i < 10; ++i) engine.runFrame(0.1);
  EXPECT_EQ(a.state(), "High");
  EXPECT_NEAR(turnDegrees(o), 90.0f, 1e-3f);

  const nlohmann::json dump = engine.dump("check");
  ASSERT_EQ(dump["objects"].size(), 1u);
  EXPECT_EQ(dump["objects"][0]["animator"],
            (nlohmann::json{{"enabled", false}, {"state", "High"}, {"true", nlohmann::json::array()}}));

  a.setEnabled(true);
  a.setBool("isGameStarted", true);  // unknown to this controller
  a.setBool("up", true);
  engine.runFrame(0.1);
  EXPECT_EQ(engine.dump("again")["objects"][0]["animator"]["true"], nlohmann::json::array({"up"}));
  a.setBool("up", false);
  engine.runFrame(0.1);
  EXPECT_EQ(a.state(), "Low");
  EXPECT_NEAR(turnDegrees(o), 0.0f, 1e-3f);
}

// Grows from nothing to 1.25 in 0.25 s, holds until 0.4 s, then settles at 1.
void popPose(PoseWriter& p) {
  const double t = p.time();
  p.scale(0, glm::vec3(static_cast<float>(t < 0.25 ? t / 0.25 * 1.25 : t < 0.4 ? 1.25 : 1.0)));
}

TEST(AnimatorEnable, RestartOnEnableReplaysAPopEachTimeItIsShown) {
  Engine engine;
  Object& sign = engine.createObject("MissedSprite");
  auto& a = sign.add<Animator>();
  a.setController(AnimatorController::single("Pop", popPose));
  a.restartOnEnable = true;
  for (int i = 0; i < 30; ++i) engine.runFrame(1.0 / 60);
  EXPECT_NEAR(sign.localScale().x, 1.0f, 1e-5f);  // popped and settled
  a.setEnabled(false);
  a.setEnabled(true);
  engine.runFrame(0.05);
  EXPECT_LT(sign.localScale().x, 0.3f);  // from the start again
  EXPECT_NEAR(a.stateTime(), 0.05, 1e-9);
  for (int i = 0; i < 5; ++i) engine.runFrame(0.05);
  EXPECT_GT(sign.localScale().x, 1.1f);  // the overshoot
}

TEST(AnimatorClock, CountsGameTimeUnlessAskedForRealTime) {
  Engine engine;
  auto& game = engine.createObject("a").add<Animator>();
  auto& menu = engine.createObject("b").add<Animator>();
  game.setController(twoPoses(0));
  menu.setController(twoPoses(0));
  menu.useRealTime = true;
  engine.runFrame(0.1);
  engine.time().setTimeScale(0);
  for (int i = 0; i < 5; ++i) engine.runFrame(0.1);
  EXPECT_NEAR(game.stateTime(), 0.1, 1e-9);
  EXPECT_NEAR(menu.stateTime(), 0.6, 1e-9);
}

}  // namespace
}  // namespace kelvora
