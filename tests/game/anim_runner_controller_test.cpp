// The runner's animator controller as the level's components drive it: which state each set of
// parameters shows, a whole run in order, and names it does not know.
#include <gtest/gtest.h>

#include "content/characters/runner_controller.h"
#include "engine/anim/animator.h"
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

}  // namespace
}  // namespace kelvora
