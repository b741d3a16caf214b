// Swipe input: taps and the four direction pulses from the first touch or the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/player/swipe_manager.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

// Plays scripted frames of touch and mouse input into the swipe recogniser and compares its pulse
// flags with the expected text after every frame. A case is a list of frames in order; for each
// one the loop fills the engine's input, runs a single engine frame and lets pulses() turn the
// flags into a string. The flags are static and outlive an engine, so the run state is reset
// before each case and once more at the end.
struct Finger {
  glm::vec2 at;
  TouchPhase phase;
};

// A press is given as down and held together, a drag as held alone and a release as up alone. With
// present left false the frame sets no mouse state at all.
struct MouseSample {
  bool present = false;
  glm::vec2 at{0.0f};
  bool down = false, held = false, up = false;
};

// One frame of pointer input and the pulses expected after it ("" for none).
struct Frame {
  std::vector<Finger> fingers;
  std::string expected;
  MouseSample mouse{};
};

// Names are joined by single spaces in the fixed order of the calls below, so a tap and a right
// swipe in one frame would read "tap right". An expected string with two pulses has to use the
// same order.
std::string pulses() {
  std::string out;
  auto add = [&out](bool on, const char* name) {
    if (on) out += out.empty() ? name : std::string(" ") + name;
  };
  add(SwipeManager::tap, "tap");
  add(SwipeManager::swipeLeft, "left");
  add(SwipeManager::swipeRight, "right");
  add(SwipeManager::swipeUp, "up");
  add(SwipeManager::swipeDown, "down");
  return out;
}

struct SwipeCase {
  const char* name;
  std::vector<Frame> frames;
};

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto S = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Canceled;

TEST(SwipeManager, RecognisesTapsAndSwipes) {
  const glm::vec2 o{300, 600};
  // Distance counts from the press point, not from the previous frame: the mouse drag goes to 60
  // and then 101, a step of only 41, and still swipes up. The limit itself gives nothing: (60, 80)
  // is exactly 100 long, since 3600 + 6400 = 10000.
  const SwipeCase cases[] = {
      {"a frame with nothing", {{{}, ""}}},
      {"released under 100 px", {{{{o, B}}, "tap"}, {{{o + glm::vec2(99, 0), M}}, ""}, {{{o + glm::vec2(99, 0), E}}, ""}}},
      {"exactly 100 px", {{{{o, B}}, "tap"}, {{{o + glm::vec2(60, 80), M}}, ""}, {{{o + glm::vec2(-100, 0), M}}, ""}}},
      {"just over to the right", {{{{o, B}}, "tap"}, {{{o + glm::vec2(100.01f, 0), M}}, "right"}}},
      {"just over to the left", {{{{o, B}}, "tap"}, {{{o + glm::vec2(-100.01f, 0), M}}, "left"}}},
      {"up, y grows upwards", {{{{o, B}}, "tap"}, {{{o + glm::vec2(0, 120), M}}, "up"}}},
      {"down", {{{{o, B}}, "tap"}, {{{o + glm::vec2(30, -120), M}}, "down"}}},
      {"|x| = |y| goes vertical", {{{{o, B}}, "tap"}, {{{o + glm::vec2(-80, 80), M}}, "up"}}},
      {"|x| = |y| downwards", {{{{o, B}}, "tap"}, {{{o + glm::vec2(80, -80), M}}, "down"}}},
      {"one swipe per press",
       {{{{o, B}}, "tap"},
        {{{o + glm::vec2(150, 0), M}}, "right"},
        {{{o + glm::vec2(300, 0), M}}, ""},
        {{{o + glm::vec2(300, 300), M}}, ""},
        {{{o + glm::vec2(300, 300), E}}, ""},
        {{{o, B}}, "tap"},
        {{{o + glm::vec2(0, -101), M}}, "down"}}},
      {"only the first touch counts",
       {{{{o, B}}, "tap"},
        {{{o, S}, {{100, 100}, B}}, ""},
        {{{o, S}, {{400, 100}, M}}, ""},
        {{{o, S}, {{400, 100}, E}}, ""},
        {{{o + glm::vec2(0, 101), M}}, "up"}}},
      {"a canceled press stops tracking", {{{{o, B}}, "tap"}, {{{o, C}}, ""}, {{{o + glm::vec2(200, 0), M}}, ""}}},
      {"a tracked press with no pointer left measures nothing", {{{{o, B}}, "tap"}, {{}, ""}, {{}, ""}}},
      {"mouse press and drag",
       {{{}, "tap", {true, o, true, true, false}},
        {{}, "", {true, o + glm::vec2(0, 60), false, true, false}},
        {{}, "up", {true, o + glm::vec2(0, 101), false, true, false}}}},
      {"mouse released early",
       {{{}, "tap", {true, o, true, true, false}},
        {{}, "", {true, o + glm::vec2(90, 0), false, false, true}},
        {{}, "", {true, o + glm::vec2(400, 0), false, true, false}}}},
      // Both report a new press: the touch is handled last, so its position is the start.
      {"touch after mouse in one frame",
       {{{{o, B}}, "tap", {true, {0, 0}, true, true, false}}, {{{o + glm::vec2(0, 50), M}}, ""}}},
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetRunState();
    // Set after the reset, so that the first frame has to clear them; the case with no input
    // expects an empty string and fails if either flag survives.
    SwipeManager::tap = SwipeManager::swipeLeft = true;  // left over from another scene
    Engine engine;
    engine.createObject("SwipeManager").add<SwipeManager>();
    int n = 0;
    for (const Frame& f : c.frames) {
      InputState& in = engine.input();
      in.beginFrame();
      int id = 0;
      // The id is the finger's place in the list, so a finger must keep its place from frame to
      // frame to remain the same touch.
      for (const Finger& finger : f.fingers) in.addTouch({id++, finger.at, {}, finger.phase});
      // The order of filling does not pick the winner: the mouse goes in last here, yet the final
      // case expects the touch position as the start. From the mouse's (0, 0), the next point
      // (300, 650) would be a swipe.
      if (f.mouse.present) in.setMouse(f.mouse.at, f.mouse.down, f.mouse.held, f.mouse.up);
      engine.runFrame(1.0 / 60);
      EXPECT_EQ(pulses(), f.expected) << "frame " << n++;
    }
  }
  resetRunState();
}

}  // namespace
}  // namespace kelvora::testing
