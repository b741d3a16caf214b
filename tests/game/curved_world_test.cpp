// The curved world: four phases step the curvature per frame for five seconds of game time,
// and the values reach every material as "_Curvature" and "_Distance".
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/render_services.h"
#include "game/effects/curved_world.h"
#include "level_fixture.h"

namespace kelvora {
namespace {

class CurvedWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::resetRunState(); }
  void TearDown() override { testing::resetRunState(); }
  CurvedWorld& make(float scale = 1000, float distance = 6) {
    auto& c = engine.createObject("CurvedWorld").add<CurvedWorld>();
    c.CurvatureScaleUnit = scale;
    c.Distance = distance;
    return c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60);
  }
  glm::vec4 sent() const { return render.globals.getVector("_Curvature", glm::vec4(-1)); }

  Engine engine;
  RenderServices render{engine};
};

TEST_F(CurvedWorldTest, APhaseStepsEveryFrameForFiveSecondsThenHoldsAndIsSentEveryFrame) {
  auto& c = make();
  TileManager::firstcurve = true;
  frames(300);  // 5 s: the phase's end comes at the first frame past 5 s of game time
  EXPECT_TRUE(TileManager::firstcurve);
  frames(2);
  EXPECT_FALSE(TileManager::firstcurve);
  EXPECT_TRUE(TileManager::firstcurveController);
  EXPECT_NEAR(c.z_curve, 0.009f * 301, 0.02f);
  EXPECT_NEAR(sent().z, c.z_curve / 1000, 1e-6f);
  EXPECT_FLOAT_EQ(sent().x, 0.0f);
  EXPECT_FLOAT_EQ(render.globals.getFloat("_Distance", -1), 6.0f);

  render.globals.setVector("_Curvature", glm::vec4(0));
  frames(1);  // no phase raised: the last bend is still sent
  EXPECT_NEAR(sent().z, c.z_curve / 1000, 1e-6f);
}

TEST_F(CurvedWorldTest, FrozenTimeKeepsSteppingButHoldsTheEnd) {
  auto& c = make();
  TileManager::secondCurve = true;
  engine.time().setTimeScale(0);
  frames(600);
  EXPECT_TRUE(TileManager::secondCurve);
  EXPECT_NEAR(c.z_curve, -0.009f * 600, 1e-3f);
  engine.time().setTimeScale(1);
  frames(302);
  EXPECT_FALSE(TileManager::secondCurve);
  EXPECT_TRUE(TileManager::secondCurveCOntroller);
}

TEST_F(CurvedWorldTest, CreationZeroesAndPhasesApplyInOrderWithTheirScale) {
  Object& o = engine.createObject("cw");
  o.setActive(false);
  auto& c = o.add<CurvedWorld>();
  c.Curvature = {5, 5, 5};
  c.z_curve = 9;
  c.y_curve = 0.5f;
  c.CurvatureScaleUnit = 0;
  o.setActive(true);  // created now: the scene's values are dropped, the scale unit kept
  EXPECT_EQ(c.Curvature, glm::vec3(0));
  EXPECT_FLOAT_EQ(c.z_curve, 0.0f);
  c.y_curve = 0.5f;
  // All four in one frame: +0.009, -0.009, -0.009, hold.
  TileManager::firstcurve = TileManager::secondCurve = TileManager::thirdCurve = TileManager::fourthCurve = true;
  frames(1);
  EXPECT_NEAR(c.z_curve, -0.009f, 1e-6f);
  EXPECT_NEAR(sent().z, -0.009f, 1e-6f);  // scale unit 0: sent undivided
  EXPECT_FLOAT_EQ(sent().y, 0.5f);
}

}  // namespace
}  // namespace kelvora
