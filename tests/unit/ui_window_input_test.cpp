// The window's input translation: SDL event sequences (synthesised here, no window) become the
// per-frame first touch, mouse and keys of the InputState in reference-layout pixels.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdl_input.h"

namespace kelvora {
namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;  // 0..1 across the window
  e.tfinger.y = y;
  return e;
}

SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event key(bool down, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class WindowInput : public ::testing::Test {
 protected:
  WindowInput() { sdl.setWindowSize(450, 800); }  // the default window: 0.625 points per pixel
  // One frame with these events; returns the first touch's phase, if any.
  std::optional<TouchPhase> frame(const std::vector<SDL_Event>& events = {}) {
    sdl.beginFrame(in);
    for (const auto& e : events) sdl.handle(e, in);
    sdl.endFrame(in);
    if (in.touchCount() == 0) return std::nullopt;
    return in.touch(0).phase;
  }
  SdlInput sdl;
  InputState in;
};

TEST_F(WindowInput, FingerPhasesOneSamplePerFrame) {
  EXPECT_EQ(frame({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}), TouchPhase::Began);
  EXPECT_FLOAT_EQ(in.touch(0).position.x, 360);
  EXPECT_FLOAT_EQ(in.touch(0).position.y, 640);
  // Two motions in one frame are one Moved at the latest point; y grows upwards.
  EXPECT_EQ(frame({finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f), finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f)}),
            TouchPhase::Moved);
  EXPECT_FLOAT_EQ(in.touch(0).position.x, 540);
  EXPECT_FLOAT_EQ(in.touch(0).position.y, 960);
  EXPECT_FLOAT_EQ(in.touch(0).deltaPosition.x, 180);
  EXPECT_EQ(frame(), TouchPhase::Stationary);
  // A second finger is not the first touch.
  EXPECT_EQ(frame({finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), finger(SDL_FINGERUP, 8, 0.1f, 0.1f)}),
            TouchPhase::Stationary);
  EXPECT_EQ(frame({finger(SDL_FINGERUP, 7, 0.75f, 0.25f)}), TouchPhase::Ended);
  EXPECT_EQ(frame(), std::nullopt);
}

TEST_F(WindowInput, MouseIsAlsoTheFirstTouch) {
  EXPECT_EQ(frame({mouseButton(true, 225, 400)}), TouchPhase::Began);
  EXPECT_TRUE(in.mouseWentDown());
  EXPECT_TRUE(in.mouseHeld());
  EXPECT_FLOAT_EQ(in.mousePosition().y, 640);
  EXPECT_EQ(frame({mouseMotion(300, 400)}), TouchPhase::Moved);
  EXPECT_FALSE(in.mouseWentDown());
  EXPECT_TRUE(in.mouseHeld());
  EXPECT_FLOAT_EQ(in.touch(0).position.x, 480);
  EXPECT_EQ(frame(), TouchPhase::Stationary);
  EXPECT_EQ(frame({mouseButton(false, 300, 400)}), TouchPhase::Ended);
  EXPECT_TRUE(in.mouseWentUp());
  EXPECT_FALSE(in.mouseHeld());
  // Motion with the button up is no touch.
  EXPECT_EQ(frame({mouseMotion(10, 10)}), std::nullopt);
}

TEST_F(WindowInput, PressAndReleaseInOneFrameAreSpreadOverTwo) {
  EXPECT_EQ(frame({mouseButton(true, 225, 400), mouseButton(false, 225, 400)}), TouchPhase::Began);
  EXPECT_TRUE(in.mouseWentDown());
  EXPECT_EQ(frame(), TouchPhase::Ended);
  EXPECT_TRUE(in.mouseWentUp());
  EXPECT_EQ(frame(), std::nullopt);
  EXPECT_FALSE(in.mouseHeld());
}

TEST_F(WindowInput, MousePressesSynthesisedFromTouchAreNotASecondTouch) {
  EXPECT_EQ(frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), mouseButton(true, 225, 400, SDL_TOUCH_MOUSEID)}),
            TouchPhase::Began);
  EXPECT_EQ(frame({finger(SDL_FINGERUP, 1, 0.5f, 0.5f), mouseButton(false, 225, 400, SDL_TOUCH_MOUSEID)}),
            TouchPhase::Ended);
  EXPECT_EQ(frame(), std::nullopt);
}

TEST_F(WindowInput, FocusLossCancelsThePress) {
  frame({mouseButton(true, 225, 400)});
  sdl.cancelPress();
  EXPECT_EQ(frame(), TouchPhase::Canceled);
  EXPECT_TRUE(in.mouseWentUp());
  EXPECT_EQ(frame(), std::nullopt);
}

TEST_F(WindowInput, PositionsMapIntoTheLetterboxedLayout) {
  sdl.setWindowSize(1600, 800);  // wide: the layout is 450 points wide, centred
  frame({mouseButton(true, 575, 800)});  // the layout's bottom-left corner (y down)
  EXPECT_NEAR(in.mousePosition().x, 0, 1e-3);
  EXPECT_NEAR(in.mousePosition().y, 0, 1e-3);
  frame({mouseMotion(1025, 0)});  // its top-right corner
  EXPECT_NEAR(in.touch(0).position.x, 720, 1e-3);
  EXPECT_NEAR(in.touch(0).position.y, 1280, 1e-3);
}

TEST_F(WindowInput, KeysByLowerCaseNameWithoutRepeats) {
  frame({key(true, SDLK_SPACE), key(true, SDLK_LEFT), key(true, SDLK_a)});
  EXPECT_TRUE(in.keyWentDown("space"));
  EXPECT_TRUE(in.keyWentDown("left"));
  EXPECT_TRUE(in.keyWentDown("a"));
  frame({key(true, SDLK_SPACE, true)});
  EXPECT_FALSE(in.keyWentDown("space"));
  EXPECT_TRUE(in.keyHeld("space"));
  frame({key(false, SDLK_SPACE), key(true, SDLK_ESCAPE)});
  EXPECT_TRUE(in.keyWentUp("space"));
  EXPECT_FALSE(in.keyHeld("space"));
  EXPECT_TRUE(in.keyWentDown("escape"));
}

// Gamepads come and go while the game runs: SDL's own virtual pad, plugged in and pulled out,
// reaches the input state through the same events a real one sends.
class WindowPads : public WindowInput {
 protected:
  void SetUp() override {
    std::string why;
    if (!sdl.startPads(why)) GTEST_SKIP() << "no game controller subsystem: " << why;
  }
  // One frame of whatever SDL has queued.
  void poll() {
    SDL_GameControllerUpdate();
    sdl.beginFrame(in);
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.handle(e, in);
    sdl.endFrame(in);
  }
  int plugIn() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) stick_ = SDL_JoystickOpen(index);
    return index;
  }
  void TearDown() override {
    if (stick_) SDL_JoystickClose(stick_);
  }
  SDL_Joystick* stick_ = nullptr;
};

TEST_F(WindowPads, APadPluggedInPlaysAndPulledOutLetsGo) {
  const int index = plugIn();
  if (index < 0) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
  poll();
  ASSERT_EQ(sdl.padCount(), 1);
  EXPECT_EQ(in.padCount(), 1);

  SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTY, 32767);  // pushed down: y up is negative
  poll();
  EXPECT_TRUE(in.padWentDown(PadButton::A));
  EXPECT_TRUE(in.padHeld(PadButton::DpadLeft));
  EXPECT_NEAR(in.padStick().x, 0.707f, 0.01f);
  EXPECT_NEAR(in.padStick().y, -0.707f, 0.01f);
  poll();
  EXPECT_FALSE(in.padWentDown(PadButton::A));
  EXPECT_TRUE(in.padHeld(PadButton::A));

  // Inside the dead zone the stick reads nothing; past it the rest of the travel is 0..1.
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, 32767 / 5);
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTY, 0);
  poll();
  EXPECT_EQ(in.padStick(), glm::vec2(0.0f));
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, -32767 / 2);
  poll();
  EXPECT_NEAR(in.padStick().x, -(0.5f - SdlInput::kStickDeadZone) / (1 - SdlInput::kStickDeadZone), 0.01f);

  SDL_JoystickClose(stick_);
  stick_ = nullptr;
  SDL_JoystickDetachVirtual(index);
  poll();
  EXPECT_EQ(sdl.padCount(), 0);
  EXPECT_TRUE(in.padWentUp(PadButton::A));
  EXPECT_FALSE(in.padHeld(PadButton::DpadLeft));
  EXPECT_EQ(in.padStick(), glm::vec2(0.0f));

  // Plugged in again, it plays again.
  ASSERT_GE(plugIn(), 0);
  poll();
  EXPECT_EQ(sdl.padCount(), 1);
  SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_START, 1);
  poll();
  EXPECT_TRUE(in.padWentDown(PadButton::Start));
  // Focus lost: the pad lets go of everything.
  sdl.cancelPress();
  sdl.beginFrame(in);
  sdl.endFrame(in);
  EXPECT_TRUE(in.padWentUp(PadButton::Start));
}

}  // namespace
}  // namespace kelvora
