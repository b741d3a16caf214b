#pragma once
// InputState: what the player did this frame. Backends fill it before the frame (the window
// from SDL events, the headless driver from its script). Pointer positions are pixels with
// y up on the 720x1280 reference screen.
//
// The first touch (touch(0), the finger the game steers and taps with) has one way in:
// feedFirstTouch(position, phase), which works out the sample's deltaPosition from the last
// sample of that finger, across frames (zero for Began). Its producers, in the order they run
// in every frame:
//   1. the backend, before the frame: the window (SdlInput) or the headless driver's script;
//   2. the engine systems after input, in EngineSystem::order(): first those of order 0 (the UI
//      pointer's queued clicks among them; the keyboard and gamepad focus of the menus presses
//      buttons through that same queue), then the keyboard's pretend finger
//      (kKeyboardFingerOrder), then the gamepad's (kPadFingerOrder: stick and d-pad drag it,
//      A taps), then autoplay (kAutoplayFingerOrder).
// The first sample fed in a frame is that frame's first touch; a later feed in the same frame
// is refused (returns false) and leaves the finger's last sample alone. So a real finger or
// the script beats the keyboard, the keyboard beats the gamepad, and all of them beat autoplay.
//
// Gamepads: every connected pad counts as one; a button is held while any pad holds it, and the
// left stick is the one pushed furthest. Buttons are named as SDL's game controller API names
// them ("a", "b", "start", "leftshoulder", "dpleft", ...).
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace kelvora {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* touchPhaseName(TouchPhase phase);
// Parses "Began", "Moved", ...; returns false on an unknown name.
bool parseTouchPhase(std::string_view name, TouchPhase& out);

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the previous sample of this finger
  TouchPhase phase = TouchPhase::Began;
};

// Orders (EngineSystem::order) of the systems that feed a pretend first touch: after every
// system of the default order 0, the keyboard, then the gamepad, then autoplay.
inline constexpr int kKeyboardFingerOrder = 10;
inline constexpr int kPadFingerOrder = 15;
inline constexpr int kAutoplayFingerOrder = 20;

// The buttons of a gamepad, in the order of SDL's game controller buttons.
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};
inline constexpr int kPadButtonCount = 15;
const char* padButtonName(PadButton button);
// Parses "a", "dpleft", ...; returns false on an unknown name.
bool parsePadButton(std::string_view name, PadButton& out);

class InputState {
 public:
  static constexpr float kReferenceWidth = 720.0f;
  static constexpr float kReferenceHeight = 1280.0f;

  // --- reading (game code) ---
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  bool mouseWentDown() const { return mouseDown_; }
  bool mouseHeld() const { return mouseHeld_; }
  bool mouseWentUp() const { return mouseUp_; }
  glm::vec2 mousePosition() const { return mousePosition_; }
  // Mouse wheel motion this frame in notches (fractions from smooth wheels): y > 0 away from
  // the player (scrolls up), x > 0 to the right.
  glm::vec2 wheel() const { return wheel_; }
  bool keyWentDown(std::string_view key) const;
  bool keyHeld(std::string_view key) const;
  bool keyWentUp(std::string_view key) const;
  bool padWentDown(PadButton b) const { return padDown_ & bit(b); }
  bool padHeld(PadButton b) const { return padHeld_ & bit(b); }
  bool padWentUp(PadButton b) const { return padUp_ & bit(b); }
  // The left stick: each axis -1..1, x to the right, y up; inside the dead zone it reads 0.
  glm::vec2 padStick() const { return padStick_; }
  // Pads connected now (the window's; the driver's pretend pad counts none).
  int padCount() const { return padCount_; }
  // True when a UI element took this frame's pointer press (buttons and scroll views).
  bool pointerOverUi() const { return pointerOverUi_; }

  // --- feeding (backends) ---
  // Starts a new frame: clears the touches and the edges of buttons and keys.
  void beginFrame();
  // Feeds this frame's first touch (finger 0); false when the frame already has one.
  bool feedFirstTouch(glm::vec2 position, TouchPhase phase);
  // Adds a sample exactly as given (further fingers, or a frame built by hand in a test); the
  // producers of the first touch use feedFirstTouch.
  void addTouch(const Touch& touch) { touches_.push_back(touch); }
  void setMouse(glm::vec2 position, bool wentDown, bool held, bool wentUp);
  void setMousePosition(glm::vec2 position) { mousePosition_ = position; }
  void addWheel(glm::vec2 notches) { wheel_ += notches; }
  void pressKey(std::string key);
  void releaseKey(const std::string& key);
  void setPointerOverUi(bool over) { pointerOverUi_ = over; }
  void pressPad(PadButton b);
  void releasePad(PadButton b);
  // Stays until set again; values are clamped to -1..1.
  void setPadStick(glm::vec2 stick);
  void setPadCount(int count) { padCount_ = count; }

 private:
  static unsigned bit(PadButton b) { return 1u << static_cast<unsigned>(b); }

  std::vector<Touch> touches_;
  glm::vec2 lastFirstTouch_{0.0f};  // position of the last first-touch sample fed
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 wheel_{0.0f};
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  bool pointerOverUi_ = false;
  std::unordered_set<std::string> keysHeld_, keysDown_, keysUp_;
  unsigned padHeld_ = 0, padDown_ = 0, padUp_ = 0;  // bits by PadButton
  glm::vec2 padStick_{0.0f};
  int padCount_ = 0;
};

}  // namespace kelvora
