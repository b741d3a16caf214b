// The first touch has one way in for every producer: the window, the driver's script, the UI
// pointer's queued clicks, the keyboard, the gamepad and autoplay. A finger path made by one of them, fed to
// the others, comes out as the same samples (position, delta, phase) frame by frame; and when
// several feed in one frame, the first in the documented order wins whatever order they were
// installed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/driver_script.h"
#include "engine/platform/sdl_input.h"
#include "engine/ui/ui_pointer_system.h"
#include "game/player/autoplay.h"
#include "game/player/keyboard_steering.h"
#include "game/player/pad_steering.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

// One frame's first touch, or none.
using Path = std::vector<std::optional<Touch>>;

std::optional<Touch> firstTouch(const InputState& in) {
  if (in.touchCount() == 0) return std::nullopt;
  return in.touch(0);
}

Touch at(TouchPhase phase, float x, float y, float dx = 0, float dy = 0) { return Touch{0, {x, y}, {dx, dy}, phase}; }

// --- producers that take any path (only positions and phases are read) ---

Path throughDriver(const Path& path) {
  Engine engine;
  Path out;
  std::ostringstream dumps;
  DriverScript driver(engine, dumps, [&] {
    engine.runFrame(DriverScript::kFrameSeconds);
    out.push_back(firstTouch(engine.input()));
  });
  nlohmann::json script = nlohmann::json::array();
  for (const auto& t : path) {
    if (t) script.push_back({{"touch", {{"phase", touchPhaseName(t->phase)}, {"x", t->position.x}, {"y", t->position.y}}}});
    script.push_back({{"frames", 1}});
  }
  driver.run(script);
  return out;
}

// Finger events in a 720x1280 window (one window pixel per reference pixel); a frame with no
// event while the finger is down is Stationary, as a resting finger is.
Path throughWindow(const Path& path) {
  SdlInput sdl;
  sdl.setWindowSize(720, 1280);
  InputState in;
  Path out;
  for (const auto& t : path) {
    sdl.beginFrame(in);
    if (t) {
      SDL_Event e{};
      e.tfinger.fingerId = 3;
      e.tfinger.x = t->position.x / 720;
      e.tfinger.y = (1280 - t->position.y) / 1280;
      switch (t->phase) {
        case TouchPhase::Began: e.type = SDL_FINGERDOWN; break;
        case TouchPhase::Moved: e.type = SDL_FINGERMOTION; break;
        case TouchPhase::Ended: e.type = SDL_FINGERUP; break;
        case TouchPhase::Stationary: break;
        case TouchPhase::Canceled: sdl.cancelPress(); break;
      }
      if (e.type != 0) sdl.handle(e, in);
    }
    sdl.endFrame(in);
    out.push_back(firstTouch(in));
  }
  return out;
}

Path throughUiClicks(const Path& path) {
  Engine engine;
  UiPointerSystem ui(engine);
  Path out;
  for (const auto& t : path) {
    if (t) ui.inject(t->position, t->phase);
    engine.input().beginFrame();
    engine.runFrame(1.0 / 60);
    out.push_back(firstTouch(engine.input()));
  }
  return out;
}

// --- the paths ---

// Written out with the deltas the rule gives: zero for Began, else from the finger's last
// sample. (A held finger has a sample in every frame: a window always reports one.)
const Path kHandPath = {
    at(TouchPhase::Began, 100, 200),
    at(TouchPhase::Moved, 130, 190, 30, -10),
    at(TouchPhase::Stationary, 130, 190),
    at(TouchPhase::Stationary, 130, 190),
    at(TouchPhase::Moved, 90, 190, -40, 0),
    at(TouchPhase::Ended, 90, 190),
    std::nullopt,
    at(TouchPhase::Began, 400, 600),  // a new press far away starts from zero
    at(TouchPhase::Moved, 410, 650, 10, 50),
    at(TouchPhase::Canceled, 410, 650),
    std::nullopt,
};

// Arrows and space held frame by frame.
Path fromKeyboard() {
  Engine engine;
  KeyboardSteering keys;
  engine.addSystem(&keys);
  Path out;
  const std::vector<std::vector<std::string>> held = {{"right"}, {"right"}, {"left"}, {"left"}, {}, {}, {"space"}, {}, {}};
  for (const auto& frame : held) {
    InputState& in = engine.input();
    in.beginFrame();
    for (const char* k : {"left", "right", "space"}) {
      if (std::find(frame.begin(), frame.end(), k) != frame.end()) in.pressKey(k);
      else in.releaseKey(k);
    }
    engine.runFrame(1.0 / 60);
    out.push_back(firstTouch(in));
  }
  return out;
}

// A gamepad frame by frame: the buttons held and the stick's sideways push.
struct PadFrame {
  std::vector<PadButton> held;
  float stickX = 0;
};

Path fromPad(const std::vector<PadFrame>& frames) {
  Engine engine;
  PadSteering pad;
  engine.addSystem(&pad);
  Path out;
  for (const PadFrame& f : frames) {
    InputState& in = engine.input();
    in.beginFrame();
    for (PadButton b : {PadButton::DpadLeft, PadButton::DpadRight, PadButton::A}) {
      if (std::find(f.held.begin(), f.held.end(), b) != f.held.end()) in.pressPad(b);
      else in.releasePad(b);
    }
    in.setPadStick({f.stickX, 0});
    engine.runFrame(1.0 / 60);
    out.push_back(firstTouch(in));
  }
  return out;
}

// The same frames as the driver's "pad" and "stick" steps.
Path fromPadThroughDriver(const std::vector<PadFrame>& frames) {
  Engine engine;
  PadSteering pad;
  engine.addSystem(&pad);
  Path out;
  std::ostringstream dumps;
  DriverScript driver(engine, dumps, [&] {
    engine.runFrame(DriverScript::kFrameSeconds);
    out.push_back(firstTouch(engine.input()));
  });
  nlohmann::json script = nlohmann::json::array();
  std::vector<PadButton> held;
  for (const PadFrame& f : frames) {
    for (PadButton b : {PadButton::DpadLeft, PadButton::DpadRight, PadButton::A}) {
      const bool want = std::find(f.held.begin(), f.held.end(), b) != f.held.end();
      const bool was = std::find(held.begin(), held.end(), b) != held.end();
      if (want != was) script.push_back({{"pad", {{"button", padButtonName(b)}, {"down", want}}}});
    }
    held = f.held;
    script.push_back({{"stick", {{"x", f.stickX}, {"y", 0}}}});
    script.push_back({{"frames", 1}});
  }
  DriverScript::validate(script);
  driver.run(script);
  return out;
}

void expectSamePath(const Path& expected, const Path& actual, float tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    ASSERT_EQ(actual[i].has_value(), expected[i].has_value());
    if (!expected[i]) continue;
    EXPECT_EQ(touchPhaseName(actual[i]->phase), std::string(touchPhaseName(expected[i]->phase)));
    EXPECT_NEAR(actual[i]->position.x, expected[i]->position.x, tolerance);
    EXPECT_NEAR(actual[i]->position.y, expected[i]->position.y, tolerance);
    EXPECT_NEAR(actual[i]->deltaPosition.x, expected[i]->deltaPosition.x, tolerance);
    EXPECT_NEAR(actual[i]->deltaPosition.y, expected[i]->deltaPosition.y, tolerance);
  }
}

void expectEveryProducerFeedsTheSame(const Path& path) {
  struct Producer {
    const char* name;
    Path (*feed)(const Path&);
    float tolerance;  // the window's finger coordinates are fractions of its size
  };
  for (const Producer& p : {Producer{"driver", throughDriver, 0.0f}, Producer{"window", throughWindow, 1e-3f},
                            Producer{"ui clicks", throughUiClicks, 0.0f}}) {
    SCOPED_TRACE(p.name);
    expectSamePath(path, p.feed(path), p.tolerance);
  }
}

TEST(FirstTouch, AHandWrittenPathComesOutTheSameFromEveryProducer) { expectEveryProducerFeedsTheSame(kHandPath); }

TEST(FirstTouch, TheKeyboardsPathComesOutTheSameFromEveryProducer) {
  const Path keys = fromKeyboard();
  // The drag starts at the keyboard's home and moves 12 pixels a frame; space taps where it stopped.
  const glm::vec2 home = KeyboardSteering::kHome;
  const float step = KeyboardSteering::kPixelsPerFrame;
  expectSamePath({at(TouchPhase::Began, home.x, home.y), at(TouchPhase::Moved, home.x + step, home.y, step, 0),
                  at(TouchPhase::Moved, home.x, home.y, -step, 0), at(TouchPhase::Moved, home.x - step, home.y, -step, 0),
                  at(TouchPhase::Ended, home.x - step, home.y), std::nullopt,
                  at(TouchPhase::Began, home.x - step, home.y), at(TouchPhase::Ended, home.x - step, home.y),
                  std::nullopt},
                 keys, 0);
  expectEveryProducerFeedsTheSame(keys);
}

// The d-pad drags as the arrows do, the stick pushed all the way as well, A taps as space does;
// the driver's pad steps make the same frames; a stick pushed halfway drags at half the speed.
TEST(FirstTouch, TheGamepadPlaysTheKeyboardsFinger) {
  const Path keys = fromKeyboard();
  using P = PadButton;
  const std::vector<PadFrame> dpad = {{{P::DpadRight}}, {{P::DpadRight}}, {{P::DpadLeft}}, {{P::DpadLeft}}, {}, {},
                                      {{P::A}}, {}, {}};
  const std::vector<PadFrame> stick = {{{}, 1}, {{}, 1}, {{}, -1}, {{}, -1}, {}, {}, {{P::A}}, {}, {}};
  for (const auto& [name, path] : {std::pair{"d-pad", fromPad(dpad)}, std::pair{"stick", fromPad(stick)},
                                   std::pair{"driver", fromPadThroughDriver(dpad)},
                                   std::pair{"driver stick", fromPadThroughDriver(stick)}}) {
    SCOPED_TRACE(name);
    expectSamePath(keys, path, 0);
  }

  const glm::vec2 home = PretendFinger::kHome;
  const float half = PadSteering::kPixelsPerFrame / 2;
  expectSamePath({at(TouchPhase::Began, home.x, home.y), at(TouchPhase::Moved, home.x - half, home.y, -half, 0),
                  at(TouchPhase::Ended, home.x - half, home.y)},
                 fromPad({{{}, -0.5f}, {{}, -0.5f}, {}}), 1e-5f);
}

TEST(FirstTouch, MalformedPadStepsAreScriptErrors) {
  for (const char* bad : {R"([{"pad": "z"}])", R"([{"pad": {"button": "a"}}])", R"([{"pad": {"button": "a", "down": 1}}])",
                          R"([{"stick": {"x": 2, "y": 0}}])", R"([{"stick": [0, 1]}])"}) {
    EXPECT_THROW(DriverScript::validate(nlohmann::json::parse(bad)), ScriptError) << bad;
  }
  EXPECT_NO_THROW(DriverScript::validate(nlohmann::json::parse(
      R"([{"pad": "start"}, {"pad": {"button": "dpleft", "down": true}}, {"stick": {"x": -0.5, "y": 1}}])")));
}

class FirstTouchInALevel : public LevelFixture {};

TEST_F(FirstTouchInALevel, AutoplaysPathComesOutTheSameFromEveryProducer) {
  Autoplay autoplay(engine, 1);
  open();
  runner->setLocalPosition({1.5f, runner->localPosition().y, runner->localPosition().z});  // to be steered back
  Path path;
  for (int i = 0; i < 150; ++i) {
    // A spell of the runner stopped lifts the finger; it comes down again afterwards.
    PlayerController::GameisEnded = i >= 100 && i < 105;
    engine.input().beginFrame();
    frames(1);
    if (!path.empty() || engine.input().touchCount() > 0) path.push_back(firstTouch(engine.input()));
  }
  auto count = [&](TouchPhase phase) {
    return std::count_if(path.begin(), path.end(), [&](const auto& t) { return t && t->phase == phase; });
  };
  ASSERT_GE(count(TouchPhase::Began), 2);
  ASSERT_GE(count(TouchPhase::Moved), 3);
  ASSERT_GE(count(TouchPhase::Ended), 1);
  expectEveryProducerFeedsTheSame(path);
}

// The driver feeds before the frame, the keyboard and autoplay after it: in one frame the first
// of them wins, installed in either order, and a refused sample leaves the finger's last one.
TEST_F(FirstTouchInALevel, TheFirstProducerOfAFrameWinsWhateverTheInstallOrder) {
  Autoplay autoplay(engine, 1);  // installed before the keyboard
  KeyboardSteering keys;
  engine.addSystem(&keys);
  open();
  InputState& in = engine.input();
  for (int i = 0; i < Autoplay::kSettleFrames; ++i) {
    in.beginFrame();
    frames(1);
    ASSERT_EQ(in.touchCount(), 0);
  }

  // Autoplay taps now, but the held arrow's finger comes first.
  in.beginFrame();
  in.pressKey("right");
  frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  expectSamePath({at(TouchPhase::Began, KeyboardSteering::kHome.x, KeyboardSteering::kHome.y)}, {firstTouch(in)}, 0);
  in.beginFrame();
  frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  const glm::vec2 moved = KeyboardSteering::kHome + glm::vec2(KeyboardSteering::kPixelsPerFrame, 0);
  expectSamePath({at(TouchPhase::Moved, moved.x, moved.y, KeyboardSteering::kPixelsPerFrame, 0)}, {firstTouch(in)}, 0);

  // A sample fed before the frame (as the driver's) beats both.
  in.beginFrame();
  in.feedFirstTouch({500, 300}, TouchPhase::Moved);
  frames(1);
  ASSERT_EQ(in.touchCount(), 1);
  expectSamePath({at(TouchPhase::Moved, 500, 300, 500 - moved.x, 300 - moved.y)}, {firstTouch(in)}, 0);
  in.releaseKey("right");
}

}  // namespace
}  // namespace kelvora::testing
