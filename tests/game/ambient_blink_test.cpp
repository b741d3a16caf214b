// BlinkController: the blink curve written to the eyelid's shape weight, when a blink ends,
// multi-blinking, and the random pace drawn after the first wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "game/effects/blend_shape_mesh.h"
#include "game/effects/blink_controller.h"

namespace kelvora {
namespace {

constexpr double kDt = 0.01;  // seconds per frame

struct Frame {
  double t;          // game time at the end of the frame
  float progress;    // blinkProgress after the frame
  float weight;      // the mesh's shape 0 after the frame
  bool startedNow;   // the Blink sequence began a blink in this frame
};

class BlinkTest : public ::testing::Test {
 protected:
  void make(bool multi, bool randomValues = false) {
    Object& eye = engine.createObject("Eye");
    eye.setLocalScale({1, 2, 1});
    mesh = &eye.add<BlendShapeMesh>();
    blink = &eye.add<BlinkController>();
    blink->multiBlinking = multi;
    blink->randomValues = randomValues;
  }
  // Runs frames until game time `until` and records each one.
  void runUntil(double until) {
    while (engine.time().gameTime() < until - 1e-9) {
      engine.runFrame(kDt);
      // `blink` rises when the sequence starts a blink (a single one clears it at its next frame).
      const bool started = blink->blink && !wasBlinking_;
      wasBlinking_ = blink->blink;
      log.push_back({engine.time().gameTime(), blink->blinkProgress, mesh->blendShapeWeight(0), started});
    }
  }
  static float curve(double t, float speed) {
    return std::clamp(static_cast<float>(100.0 * std::sin(t * speed) + 100.0), -1.0f, 100.0f);
  }
  std::vector<double> starts() const {
    std::vector<double> out;
    for (const Frame& f : log)
      if (f.startedNow) out.push_back(f.t);
    return out;
  }

  Engine engine;
  BlendShapeMesh* mesh = nullptr;
  BlinkController* blink = nullptr;
  std::vector<Frame> log;

 private:
  bool wasBlinking_ = false;
};

TEST_F(BlinkTest, SingleBlinkWritesTheCurveUntilTheFirstWeightOfOneOrLess) {
  make(false);
  runUntil(3.9);
  ASSERT_EQ(starts().size(), 1u);
  const double start = starts()[0];
  EXPECT_NEAR(start, 2.0, 1.5 * kDt);

  size_t i = 0;
  for (; log[i].t < start - 1e-9; ++i) {  // nothing is written between blinks
    EXPECT_EQ(log[i].progress, 0.0f);
    EXPECT_EQ(log[i].weight, 0.0f);
  }
  EXPECT_EQ(log[i].progress, 100.0f);
  ++i;  // the start frame: progress 100, nothing written yet
  size_t writes = 0;
  for (; i < log.size(); ++i) {
    ++writes;
    EXPECT_NEAR(log[i].progress, curve(log[i].t, 10), 1e-3) << "t=" << log[i].t;
    EXPECT_EQ(log[i].weight, log[i].progress);
    if (log[i].progress <= 1) break;
  }
  ASSERT_LT(i, log.size()) << "the blink never reached a weight of 1 or less";
  EXPECT_GT(writes, 5u);
  EXPECT_GT(log[i - 1].progress, 1.0f);
  // Ended: the sine goes on, the weight stays where the last write left it.
  const float last = log[i].weight;
  for (++i; i < log.size(); ++i) {
    EXPECT_EQ(log[i].weight, last);
    EXPECT_FALSE(log[i].startedNow);
  }
  EXPECT_FALSE(blink->blink);
  EXPECT_NEAR(mesh->object().localScale().y, 2.0f, 0.02f);  // open again
}

TEST_F(BlinkTest, ShapeWeightClosesTheLid) {
  make(false);
  mesh->setBlendShapeWeight(0, 100);
  EXPECT_NEAR(mesh->object().localScale().y, 2 * mesh->closedHeight, 1e-6);
  mesh->setBlendShapeWeight(0, 0);
  EXPECT_EQ(mesh->object().localScale(), glm::vec3(1, 2, 1));
  mesh->setBlendShapeWeight(7, 50);  // no such shape
  EXPECT_EQ(mesh->blendShapeWeight(7), 0.0f);
}

TEST_F(BlinkTest, MultiBlinkingKeepsTheCurveGoingForTwoSeconds) {
  make(true);
  runUntil(5.9);
  ASSERT_EQ(starts().size(), 1u);  // the next one waits 2 s after this one ended
  const double start = starts()[0];
  // Writes go on through the curve's dips for 2 s, then stop at the next weight of 1 or less.
  double lastWrite = start, firstLow = -1;
  for (size_t i = 1; i < log.size(); ++i)
    if (log[i].t > start + 1e-9 && log[i].weight != log[i - 1].weight) {
      lastWrite = log[i].t;
      if (firstLow < 0 && log[i].weight <= 1) firstLow = log[i].t;
    }
  ASSERT_GT(firstLow, 0);
  EXPECT_LT(firstLow, start + 1.0);
  EXPECT_GT(lastWrite, start + 2.0);
  EXPECT_LT(lastWrite, start + 2.0 + 0.7);  // one period of the curve at most
  EXPECT_LE(log.back().weight, 1.0f);
}

TEST_F(BlinkTest, RandomPaceIsDrawnAfterTheFirstWait) {
  engine.random().reseed(11);
  make(false, true);
  runUntil(0.05);
  EXPECT_GE(blink->frequency, 1.5f);
  EXPECT_LE(blink->frequency, 2.0f);
  EXPECT_GE(blink->speed, 10.0f);
  EXPECT_LE(blink->speed, 13.0f);
  EXPECT_NE(blink->frequency, 2.0f);
  const float drawn = blink->frequency;
  runUntil(2.0 + drawn + 0.1);
  const auto s = starts();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NEAR(s[0], 2.0, 1.5 * kDt);  // the scene's frequency
  EXPECT_NEAR(s[1] - s[0], drawn, 1.5 * kDt);
}

}  // namespace
}  // namespace kelvora
