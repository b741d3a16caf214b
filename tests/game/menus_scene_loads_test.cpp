// Scene loading by build index: the random pools, the direct loads, and the loading screen's
// choice between the main menu and the level chosen on a result screen. The scenes here are
// empty stand-ins under the game's names, each with its Events (and Splash in the loading scene).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "game/menus/events.h"
#include "game/menus/splash.h"
#include "game/state/keys.h"
#include "tests/game/level_fixture.h"

namespace kelvora::testing {
namespace {

class SceneLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    Events::lvlcheck = false;
    engine.provide<PrefsStore>(&store.store);
    std::vector<SceneEntry> list;
    auto scene = [](bool loading) {
      return [loading](Engine& e) {
        e.createObject("Events").add<Events>();
        if (loading) e.createObject("Splash").add<Splash>();
      };
    };
    list.push_back({"Loading", scene(true)});
    list.push_back({"MainMenu", scene(false)});
    list.push_back({"Song Stage", scene(false)});
    for (int n = 1; n <= 15; ++n) list.push_back({"Level " + std::to_string(n), scene(false)});
    engine.scenes().setBuildList(std::move(list));
  }
  void TearDown() override { Events::lvlcheck = false; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60);
  }
  const std::string& scene() { return engine.scenes().activeName(); }

  TempPrefs store{"loads"};
  Engine engine;
};

TEST_F(SceneLoads, RandomPoolsNeverLeaveTheirRanges) {
  struct Case {
    const char* operation;
    std::set<int> pool;
  };
  const Case cases[] = {
      {"LoadCurrentSongsScene", {2, 3, 4, 5, 6, 7}},
      {"RandomLevel", {2, 3, 4, 5, 6, 7}},
      {"LoadChristmasScene", {8, 9}},
  };
  engine.startScene(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    std::set<int> seen;
    for (int draw = 0; draw < 300; ++draw) {
      Operations::invoke(*Events::inst, c.operation);
      frames(1);
      seen.insert(engine.scenes().activeIndex());
    }
    EXPECT_EQ(seen, c.pool);
  }
}

TEST_F(SceneLoads, DirectLoads) {
  engine.startScene(1);
  Events* menu = Events::inst;
  menu->RETRY();
  frames(1);
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_NE(Events::inst, menu) << "the reloaded menu's instance";
  Events::inst->levlefailhome();
  frames(1);
  EXPECT_EQ(scene(), "Loading");
  Events::inst->LoadMainMenu();
  frames(1);
  EXPECT_EQ(scene(), "MainMenu");
  Events::inst->Level_Number(17);
  EXPECT_EQ(store.store.getInt(keys::LEVEL_NUMBER), 17);
}

// The loading screen counts 200 frames and hands over to the main menu, or, once a level was
// chosen on a result screen, to the stored level scene; a stored value that names no level
// scene leads to the main menu instead of the loading scene itself.
TEST_F(SceneLoads, LoadingScreenOpensTheMenuOrTheChosenLevel) {
  struct Case {
    const char* name;
    bool chosen;
    int levelSelect;  // -1: missing
    const char* next;
  };
  const Case cases[] = {
      {"no level chosen", false, 5, "MainMenu"},
      {"level chosen", true, 5, "Level 3"},
      {"last level", true, 17, "Level 15"},
      {"choice missing", true, -1, "MainMenu"},
      {"choice names the menu", true, 1, "MainMenu"},
      {"choice names the song stage", true, 2, "MainMenu"},
      {"choice past the build list", true, 18, "MainMenu"},
  };
  engine.startScene(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.store.deleteAll();
    if (c.levelSelect >= 0) store.store.setInt(keys::Level_Select, c.levelSelect);
    if (c.chosen) Events::inst->lvlCheckBool();
    Events::inst->levlefailhome();  // home through the loading scene
    frames(1);
    ASSERT_EQ(scene(), "Loading");
    frames(195);
    EXPECT_EQ(scene(), "Loading") << "the count has not reached 100";
    frames(10);
    EXPECT_EQ(scene(), c.next);
    EXPECT_EQ(Events::lvlcheck, c.chosen) << "the flag is never cleared";
    Events::lvlcheck = false;
  }
}

}  // namespace
}  // namespace kelvora::testing
