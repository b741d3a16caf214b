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
//      pointer's queued clicks among them), then the keyboard's pretend finger
//      (kKeyboardFingerOrder), then autoplay (kAutoplayFingerOrder).
// The first sample fed in a frame is that frame's first touch; a later feed in the same frame
// is refused (returns false) and leaves the finger's last sample alone. So a real finger or
// the script beats the keyboard, and both beat autoplay.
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
// system of the default order 0, the keyboard before autoplay.
inline constexpr int kKeyboardFingerOrder = 10;
inline constexpr int kAutoplayFingerOrder = 20;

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

 private:
  std::vector<Touch> touches_;
  glm::vec2 lastFirstTouch_{0.0f};  // position of the last first-touch sample fed
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 wheel_{0.0f};
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  bool pointerOverUi_ = false;
  std::unordered_set<std::string> keysHeld_, keysDown_, keysUp_;
};

}  // namespace kelvora
