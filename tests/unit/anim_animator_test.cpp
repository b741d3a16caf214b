// Animator: parameter-driven state machines, blends, exit times, enabling, and the runner's
// controller as the level's components drive it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/characters/runner_controller.h"
#include "engine/anim/animator.h"
#include "content/characters/feedback_poses.h"
#include "engine/core/engine.h"

namespace kelvora {
namespace {

using Sets = std::vector<std::pair<const char*, bool>>;

class RunnerController : public ::testing::Test {
 protected:
  Animator& runner() {
    auto& a = engine.createObject("runner").add<Animator>();
    a.setController(content::makeRunnerController());
    return a;
  }
  void apply(Animator& a, const Sets& sets) {
    for (auto [name, value] : sets) a.setBool(name, value);
    a.update(1.0 / 60);
  }
  Engine engine;
};

TEST_F(RunnerController, WhateverTheGameSetsTheExpectedStateShows) {
  struct Case {
    Sets sets;
    const char* state;
  } cases[] = {
      {{}, "Waiting"},
      {{{"GameIsOn", true}}, "Waiting"},
      {{{"isGameStarted", true}}, "Run"},
      {{{"BacktoRun", true}}, "Run"},
      {{{"isGameStarted", true}, {"GameIsOn", true}}, "Waiting"},  // revived, before the restart tap
      {{{"isGameStarted", true}, {"Kick_1", true}}, "Kick_1"},
      {{{"isGameStarted", true}, {"Kick_2", true}}, "Kick_2"},
      {{{"isGameStarted", true}, {"Kick_3", true}}, "Kick_3"},
      {{{"isGameStarted", true}, {"Kick_4", true}}, "Kick_4"},
      {{{"isGameStarted", true}, {"Punch_1", true}}, "Punch_1"},
      {{{"isGameStarted", true}, {"Kick_3", true}, {"Falling", true}}, "Falling"},  // a fall mid-kick
      {{{"isGameStarted", true}, {"FallingSide", true}}, "FallingSide"},
      {{{"isGameStarted", true}, {"FallingRight", true}}, "FallingRight"},
      {{{"isGameStarted", true}, {"Idle", true}}, "Idle"},
      {{{"isGameStarted", true}, {"Idle", true}, {"EndDance", true}}, "EndDance"},
      {{{"EndDance", true}, {"GameIsOn", true}}, "EndDance"},  // the result screen keeps the dance
  };
  for (const Case& c : cases) {
    Animator& a = runner();
    apply(a, c.sets);
    EXPECT_EQ(a.state(), c.state) << "case ending in " << c.state;
  }
}

TEST_F(RunnerController, AWholeRunPassesThroughItsStatesInOrder) {
  Animator& a = runner();
  struct Step {
    Sets sets;
    const char* state;
  } steps[] = {
      {{{"GameIsOn", true}}, "Waiting"},
      {{{"isGameStarted", true}, {"GameIsOn", false}}, "Run"},  // the starting tap
      {{{"BacktoRun", false}, {"Kick_2", true}}, "Kick_2"},
      {{{"BacktoRun", true}, {"Kick_2", false}}, "Run"},
      {{{"BacktoRun", false}, {"Punch_1", true}}, "Punch_1"},
      {{{"Punch_1", false}}, "Run"},  // back to running even before "BacktoRun"
      {{{"FallingSide", true}, {"BacktoRun", false}}, "FallingSide"},
      // The revival clears the falls and kicks and sets both of these.
      {{{"FallingSide", false}, {"isGameStarted", true}, {"GameIsOn", true}}, "Waiting"},
      {{{"GameIsOn", false}}, "Run"},  // the restart tap
      {{{"BacktoRun", false}, {"Idle", true}}, "Idle"},
      {{{"Idle", false}, {"EndDance", true}}, "EndDance"},
      {{{"GameIsOn", true}}, "EndDance"},
  };
  for (const Step& s : steps) {
    apply(a, s.sets);
    EXPECT_EQ(a.state(), s.state);
  }
}

TEST_F(RunnerController, UnknownParametersAreIgnoredAndReadFalse) {
  Animator& a = runner();
  a.setBool("isgamestarted", true);  // names are exact
  a.setBool("Jump", true);
  a.update(0.1);
  EXPECT_EQ(a.state(), "Waiting");
  EXPECT_FALSE(a.getBool("Jump"));
  EXPECT_FALSE(a.hasParameter("Jump"));
  EXPECT_FALSE(a.getBool("isGameStarted"));
  a.setBool("isGameStarted", true);
  EXPECT_TRUE(a.getBool("isGameStarted"));
}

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

TEST(AnimatorEnable, RestartOnEnableReplaysAFeedbackPopEachTimeItIsShown) {
  Engine engine;
  Object& sign = engine.createObject("MissedSprite");
  auto& a = sign.add<Animator>();
  a.setController(AnimatorController::single("Pop", feedback_poses::popIn));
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
  game.setController(content::makeRunnerController());
  menu.setController(content::makeRunnerController());
  menu.useRealTime = true;
  engine.runFrame(0.1);
  engine.time().setTimeScale(0);
  for (int i = 0; i < 5; ++i) engine.runFrame(0.1);
  EXPECT_NEAR(game.stateTime(), 0.1, 1e-9);
  EXPECT_NEAR(menu.stateTime(), 0.6, 1e-9);
}

}  // namespace
}  // namespace kelvora
