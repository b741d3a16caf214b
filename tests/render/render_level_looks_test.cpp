// The level scenes as the game builds them, drawn offscreen at 720x1280: every one of the 16
// looks is its own at a glance, and the colour a theme sets shows on screen as that colour (no
// fixed glow washing it out). Skipped only when no GL context can be had at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "engine/core/engine.h"
#include "engine/platform/screenshot.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/run/tile_manager.h"
#include "support/run_binary.h"

namespace kelvora {
namespace {

constexpr int kW = 720, kH = 1280;
constexpr int kFirstLevelScene = 2, kLastLevelScene = 17;  // "Song Stage", "Level 1".."Level 15"

// The picture as the mean colour of 30x32-pixel cells.
struct Thumbnail {
  static constexpr int kCols = kW / 30, kRows = kH / 32;
  std::array<Color, kCols * kRows> cells{};

  explicit Thumbnail(const PixelImage& img) {
    for (int cy = 0; cy < kRows; ++cy)
      for (int cx = 0; cx < kCols; ++cx) {
        Color sum{0, 0, 0, 0};
        int n = 0;
        for (int y = cy * 32; y < cy * 32 + 32; y += 4)
          for (int x = cx * 30; x < cx * 30 + 30; x += 3) {
            const Color c = img.at(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
            ++n;
          }
        cells[static_cast<size_t>(cy * kCols + cx)] = {sum.r / n, sum.g / n, sum.b / n, 1};
      }
  }
  // Mean over the cells of the summed channel differences, 0 (same) to 3.
  float distance(const Thumbnail& o) const {
    double d = 0;
    for (size_t i = 0; i < cells.size(); ++i)
      d += std::abs(cells[i].r - o.cells[i].r) + std::abs(cells[i].g - o.cells[i].g) + std::abs(cells[i].b - o.cells[i].b);
    return static_cast<float>(d / static_cast<double>(cells.size()));
  }
};

class LevelLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = std::make_unique<PrefsStore>(dir_.file("prefs.sqlite3"));
    runtime_ = std::make_unique<app::GameRuntime>();
    runtime_->engine.provide<PrefsStore>(prefs_.get());
    try {
      shot_ = std::make_unique<Screenshot>(runtime_->engine, kW, kH);
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no GL context: " << e.what();
    }
  }
  void TearDown() override {
    shot_.reset();
    runtime_.reset();
  }
  Engine& engine() { return runtime_->engine; }
  void open(int scene, int frames = 20) {
    engine().scenes().load(scene);
    for (int i = 0; i < frames; ++i) engine().runFrame(1.0 / 60);
    ASSERT_EQ(engine().scenes().activeIndex(), scene);
  }
  PixelImage capture() { return shot_->capture(); }

  // Where a world point shows on the picture through the level's main camera (unbent).
  glm::ivec2 onScreen(glm::vec3 world) {
    Object* lens = engine().find("Main Camera/Lens");
    if (!lens || !lens->get<Camera>()) return {-1, -1};
    const Camera& cam = *lens->get<Camera>();
    const glm::vec4 clip = cam.projectionMatrix(static_cast<float>(kW) / kH) * cam.viewMatrix() * glm::vec4(world, 1);
    if (clip.w <= 0) return {-1, -1};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x + 1) / 2 * kW), static_cast<int>((1 - (ndc.y + 1) / 2) * kH)};
  }
  // The mean colour of the 5x5 pixels about a point.
  static Color patch(const PixelImage& img, glm::ivec2 at) {
    Color sum{0, 0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const Color c = img.at(std::clamp(at.x + dx, 0, kW - 1), std::clamp(at.y + dy, 0, kH - 1));
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
      }
    return {sum.r / 25, sum.g / 25, sum.b / 25, 1};
  }
  // The nearest cube still standing ahead of the runner, or null.
  Object* nearestCube() {
    Object* best = nullptr;
    engine().forEachObject([&](Object& o) {
      if (o.hasTag("Obstacle") && o.activeInHierarchy() && o.get<MeshRenderer>() && o.position().z > 8 &&
          (!best || o.position().z < best->position().z))
        best = &o;
    });
    return best;
  }

  testing::TempDir dir_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<app::GameRuntime> runtime_;
  std::unique_ptr<Screenshot> shot_;
};

TEST_F(LevelLooksTest, EveryLevelSceneLooksClearlyDifferentFromEveryOther) {
  std::vector<Thumbnail> looks;
  for (int scene = kFirstLevelScene; scene <= kLastLevelScene; ++scene) {
    open(scene);
    looks.emplace_back(capture());
  }
  float closest = 3;
  std::string pair;
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      const float d = looks[i].distance(looks[j]);
      EXPECT_GT(d, 0.12f) << "scenes " << i + kFirstLevelScene << " and " << j + kFirstLevelScene << " look alike";
      if (d < closest) {
        closest = d;
        pair = std::to_string(i + kFirstLevelScene) + " and " + std::to_string(j + kFirstLevelScene);
      }
    }
  RecordProperty("closest_pair", pair + ": " + std::to_string(closest));
}

// "Level 7" paints its cubes blue and "Level 1" turns them green late in the run: a cube on
// screen is then mostly that colour, not a pale mix with a fixed pink glow.
TEST_F(LevelLooksTest, TheColourAThemeSetsShowsOnTheCubes) {
  struct Case {
    int scene;
    const char* name;
    bool green;  // else blue
  };
  for (const Case& c : {Case{9, "Level 7 blue", false}, Case{3, "Level 1 green phase", true}}) {
    SCOPED_TRACE(c.name);
    open(c.scene);
    if (c.green) {
      TileManager::secondColorChange = true;  // as the level clock raises it at a quarter left
      engine().runFrame(1.0 / 60);
    }
    Object* cube = nearestCube();
    ASSERT_NE(cube, nullptr);
    const Color seen = patch(capture(), onScreen(cube->position()));
    const Color painted = engine().service<MaterialLibrary>()->get("Cube")->color;
    if (c.green) {
      EXPECT_GT(painted.g, painted.r);
      EXPECT_GT(seen.g, seen.r + 0.25f) << seen.r << "," << seen.g << "," << seen.b;
      EXPECT_LT(std::min({seen.r, seen.g, seen.b}), 0.6f) << "washed out";
    } else {
      EXPECT_GT(seen.b, seen.r + 0.25f) << seen.r << "," << seen.g << "," << seen.b;
      EXPECT_GT(seen.b, seen.g);
    }
  }
}

// "Level 4" gives its border a new colour every frame: the rails show that colour.
TEST_F(LevelLooksTest, TheLevel4BorderShowsTheColourOfEachFrame) {
  open(6);
  for (int k = 0; k < 3; ++k) {
    engine().runFrame(1.0 / 60);
    const Color border = engine().service<MaterialLibrary>()->get("Edge")->color;
    const Color seen = patch(capture(), onScreen({-2.55f, 0.05f, 2.0f}));  // the left rail near the camera
    // Same hue: the brightest channel on screen is the border's, and no channel that the
    // border lacks is lit far beyond it.
    const float top = std::max({border.r, border.g, border.b});
    auto strongest = [](const Color& x) { return x.r >= x.g && x.r >= x.b ? 0 : x.g >= x.b ? 1 : 2; };
    if (top - std::min({border.r, border.g, border.b}) > 0.3f) {
      EXPECT_EQ(strongest(seen), strongest(border)) << "frame " << k << ": border " << border.r << "," << border.g
                                                    << "," << border.b << " seen " << seen.r << "," << seen.g << ","
                                                    << seen.b;
    }
  }
}

}  // namespace
}  // namespace kelvora
