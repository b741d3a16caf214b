// Colour themes and beat lights: what each themed scene recolours, and how long a strike lasts.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/material_library.h"
#include "engine/render/render_services.h"
#include "game/effects/change_color.h"
#include "level_fixture.h"

namespace kelvora {
namespace {

// Opens scenes that differ in name alone, so whatever ChangeColor does differently between them
// follows from the level name. The tests drive it through static flags on TileManager and
// PlayerController: they raise one, run frames, and check which materials and lights changed and
// whether the flag was taken down again. The materials belong to the fixture's render services and
// not to a scene, so a test that opens two scenes works on the same set.
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 0.92156863f, 0.015686275f, 1};

class ChangeColorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::resetRunState();
    auto build = [this](Engine& e) {
      auto& c = e.createObject("Theme").add<ChangeColor>();
      // The theme colours all differ, so a check on a material tells which one was applied.
      c.color_1 = {0.1f, 0.1f, 0.1f, 1};
      c.color_2 = {0.2f, 0.2f, 0.2f, 1};
      c.color_3 = {0.3f, 0.3f, 0.3f, 1};
      c.purple = {0.5f, 0, 0.5f, 1};
      c.lvl7color = {0.7f, 0.7f, 0.7f, 1};
      // Materials are named by their place in this list. Reordering it would shift the names, and
      // the last test fetches the cubes' material as m1.
      int k = 0;  // m0 hurdles, m1 cubes, ...
      for (auto* m : {&c.HurdleMaterial, &c.cubeMaterial, &c.slicedCubeColor, &c.RotatingMaterial, &c.Level_1SideBar,
                      &c.SideLamps, &c.BackgroundLights, &c.Borderlvl4})
        *m = lib().get("m" + std::to_string(k++));
      for (int i = 0; i < 3; ++i) c.TopLights.push_back(&e.createObject("Top" + std::to_string(i)));
      c.sideLights = &e.createObject("Side");
      c.lvl4_left = &e.createObject("Left4");
      c.part = &e.createObject("Part");
    };
    engine.scenes().setBuildList({{"Level 1", build}, {"Level 3", build}, {"Level 4", build}, {"Level 8", build}});
  }
  // The flags are static and outlive the engine, and the last test ends with its strike still
  // raised.
  void TearDown() override { testing::resetRunState(); }
  MaterialLibrary& lib() { return render.materials; }
  ChangeColor& open(int scene) {
    engine.startScene(scene);
    frames(1);
    return *engine.findFirst<ChangeColor>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60);
  }
  int topLightsOn(const ChangeColor& c) const {
    int n = 0;
    for (Object* o : c.TopLights) n += o->activeSelf();
    return n;
  }

  // render is built from engine, so engine has to be declared first.
  Engine engine;
  RenderServices render{engine};
};

TEST_F(ChangeColorTest, LevelOneCubesChangeColourAtTheTwoPointsOfTheClock) {
  ChangeColor& c = open(0);
  EXPECT_EQ(ChangeColor::forexplosion, c.lvl7color);
  EXPECT_EQ(c.cubeMaterial->color, c.color_3);
  EXPECT_EQ(c.slicedCubeColor->color, c.color_3);
  EXPECT_EQ(c.HurdleMaterial->color, kRed);
  EXPECT_EQ(c.RotatingMaterial->emission, c.color_3);
  EXPECT_EQ(topLightsOn(c), 0);
  EXPECT_EQ(c.Level_1SideBar->color, kGreen);

  // The cubes start on color_3 and step down to color_2, then color_1. The component lowers the
  // flag in the frame that applies it, so one raise gives one change.
  TileManager::firstColorChange = true;
  frames(1);
  EXPECT_EQ(c.cubeMaterial->color, c.color_2);
  EXPECT_EQ(c.RotatingMaterial->emission, c.color_2);
  EXPECT_FALSE(TileManager::firstColorChange);
  TileManager::secondColorChange = true;
  frames(1);
  EXPECT_EQ(c.cubeMaterial->color, c.color_1);
  EXPECT_EQ(c.slicedCubeColor->color, c.color_1);
  EXPECT_FALSE(TileManager::secondColorChange);
}

TEST_F(ChangeColorTest, ALevelOneStrikeLightsOneTopLightForAFifthOfASecond) {
  ChangeColor& c = open(0);
  PlayerController::onHit = true;
  frames(1);
  EXPECT_EQ(topLightsOn(c), 1);
  EXPECT_EQ(c.Level_1SideBar->color, kYellow);
  EXPECT_TRUE(c.part->activeSelf());
  frames(10);
  EXPECT_EQ(topLightsOn(c), 1);  // only the strike's first frame lights one
  // 14 frames since the strike, 0.233 s; the check above came at 11 frames, 0.183 s, still inside
  // the 0.2 s.
  frames(3);
  EXPECT_EQ(topLightsOn(c), 0);
  EXPECT_FALSE(PlayerController::onHit);
  EXPECT_FALSE(c.OnTimeOnly);
  // The side bar and part are checked one frame after onHit is seen down, giving them a frame to
  // follow it.
  frames(1);
  EXPECT_EQ(c.Level_1SideBar->color, kGreen);
  EXPECT_FALSE(c.part->activeSelf());
}

TEST_F(ChangeColorTest, LampsFlashInLevelsThreeAndFourAndTheBorderChangesEveryFrame) {
  ChangeColor& c = open(1);  // "Level 3"
  EXPECT_EQ(c.SideLamps->color, c.purple);
  PlayerController::onHit = true;
  frames(1);
  EXPECT_EQ(c.SideLamps->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(c.sideLights->activeSelf());
  frames(14);  // the first delayed "changethebool" ends it after 0.2 s
  EXPECT_FALSE(PlayerController::onHit);
  frames(1);
  EXPECT_EQ(c.SideLamps->color, c.purple);
  EXPECT_FALSE(c.sideLights->activeSelf());

  ChangeColor& four = open(2);  // "Level 4"
  EXPECT_EQ(four.cubeMaterial->color, four.color_3);
  // No strike is up at this point, so the border's change comes from the passing frame alone.
  const Color before = four.Borderlvl4->color;
  frames(1);
  EXPECT_NE(four.Borderlvl4->color, before);
  PlayerController::onHit = true;
  frames(1);
  EXPECT_TRUE(four.lvl4_left->activeSelf());
  // 21 frames with the one above, 0.35 s, well past the 0.2 s a strike lasts.
  frames(20);
  EXPECT_FALSE(PlayerController::onHit);
}

TEST_F(ChangeColorTest, OtherLevelsRecolourNothingAndNeverClearAStrike) {
  // Read before the scene opens, as the colour to compare with once the theme has started and run
  // a frame.
  const Color cube = lib().get("m1")->color;
  ChangeColor& c = open(3);  // "Level 8"
  EXPECT_EQ(c.cubeMaterial->color, cube);
  PlayerController::onHit = true;
  // Two seconds, ten times as long as a strike lasts in levels 1, 3 and 4.
  frames(120);
  EXPECT_TRUE(PlayerController::onHit);
  EXPECT_TRUE(c.part->activeSelf());
}

}  // namespace
}  // namespace kelvora
