// One pass by a cube, one outcome: the level's runner walked past a cube of a real tile at
// every sideways offset either breaks it (a hit and its score, no miss) or leaves it whole (a
// miss, no hit, no score), at the starting speed and at the top speed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>

#include "content/tiles/tile_template.h"
#include "engine/device/device_services.h"
#include "engine/physics/physics_world.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

class FairPassTest : public PhysicalLevelFixture {};

TEST_F(FairPassTest, EverySidewaysOffsetGivesExactlyOneOutcome) {
  const auto file = dir / "tile_99.json";
  std::filesystem::create_directories(dir);
  std::ofstream(file) << R"({"cubes": [{"x": 0, "z": 10}]})";
  const Template tile = content::makeTileTemplate(content::loadTileTemplate(file));
  open();
  engine.time().setTimeScale(1);  // one physics step per 0.02 s frame

  // The capsule meets the cube within half the cube (0.45) and the runner's radius of its centre.
  const float reach = 0.45f + content::kRunnerRadius;
  int pass = 0;
  for (const float step : {27 * 0.02f, 53 * 0.02f}) {  // world units per physics step
    for (const float side : {1.0f, -1.0f}) {
      for (int i = 0; i <= 40; ++i) {
        const float offset = 0.05f * static_cast<float>(i);
        SCOPED_TRACE(::testing::Message() << "step " << step << ", offset " << side * offset);
        // Each pass on a tile of its own, well to the side of the level's track and of the
        // earlier passes' pieces; near the start, so the level spawns no more track.
        const float x0 = 40.0f + 6.0f * static_cast<float>(pass++), z0 = 0;
        Object& t = tile(engine);
        t.setPosition({x0, 0, z0});
        Object* cube = t.find("Cube0");
        ASSERT_NE(cube, nullptr);
        const int hits = PlayerController::HitCounter, misses = PlayerController::MissedCounter;
        const int score = PlayerController::_Score;
        // From before the cube (at 10) to past its miss strip (11.15..11.75), at a phase that varies per pass.
        for (float z = z0 + 8 - std::fmod(0.37f * static_cast<float>(i), step); z < z0 + 12.5f; z += step) {
          runner->setPosition({x0 + side * offset, 0, z});
          frames(1, 0.02);
        }
        const int hit = PlayerController::HitCounter - hits, missed = PlayerController::MissedCounter - misses;
        const bool broken = !cube->activeSelf();
        EXPECT_EQ(hit + missed, 1) << hit << " hits, " << missed << " misses";
        EXPECT_EQ(broken, hit == 1);
        EXPECT_EQ(PlayerController::_Score - score, hit == 1 ? 5 : 0);
        // Away from the very edge of the reach, which side of it decides the outcome.
        if (std::abs(offset - reach) > 0.01f) {
          EXPECT_EQ(hit == 1, offset < reach);
        }
        engine.destroy(t);
      }
    }
  }
}

}  // namespace
}  // namespace kelvora::testing
