// The keyboard plays like a finger: held arrows become a first touch moving that way.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "game/player/keyboard_steering.h"

namespace kelvora {
namespace {

struct Sample {
  bool touch;
  TouchPhase phase;
  float x;
};

class KeyboardSteeringTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.addSystem(&keys); }
  // One frame with these keys held; returns the first touch the frame saw.
  Sample frame(std::vector<std::string> held, bool mouseDown = false) {
    InputState& in = engine.input();
    in.beginFrame();
    for (const char* k : {"left", "right", "a", "d", "space"}) {
      const bool want = std::find(held.begin(), held.end(), k) != held.end();
      if (want) in.pressKey(k);
      else in.releaseKey(k);
    }
    if (mouseDown) in.setMouse({100, 100}, true, true, false);
    engine.runFrame(1.0 / 60);
    if (in.touchCount() == 0) return {false, TouchPhase::Began, 0};
    return {true, in.touch(0).phase, in.touch(0).position.x};
  }
  Engine engine;
  KeyboardSteering keys;
};

TEST_F(KeyboardSteeringTest, HeldArrowsDragAFingerAndReleasingLiftsIt) {
  Sample s = frame({"left"});
  ASSERT_TRUE(s.touch);
  EXPECT_EQ(s.phase, TouchPhase::Began);
  const float start = s.x;
  s = frame({"left"});
  EXPECT_EQ(s.phase, TouchPhase::Moved);
  EXPECT_LT(s.x, start);  // the finger moves left
  s = frame({"a"});
  EXPECT_EQ(s.phase, TouchPhase::Moved);
  s = frame({});
  EXPECT_EQ(s.phase, TouchPhase::Ended);
  EXPECT_FALSE(frame({}).touch);

  frame({"d"});
  s = frame({"right"});
  EXPECT_GT(s.x, start);  // a new drag starts from the middle again and moves right
  EXPECT_EQ(frame({"left", "right"}).phase, TouchPhase::Ended);  // both cancel out
}

TEST_F(KeyboardSteeringTest, SpaceTapsAndARealPointerTakesOver) {
  Sample s = frame({"space"});
  EXPECT_EQ(s.phase, TouchPhase::Began);
  EXPECT_EQ(frame({"space"}).phase, TouchPhase::Ended);
  EXPECT_FALSE(frame({"space"}).touch);  // held, it does not repeat

  frame({"left"});
  EXPECT_FALSE(frame({"left"}, true).touch);  // the mouse is down: no pretend finger
}

}  // namespace
}  // namespace kelvora
