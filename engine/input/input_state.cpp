/*
 * Holds one frame's input in two kinds of state: events that last a single frame, and held keys,
 * buttons and positions that persist. beginFrame clears the events, the feeding methods then fill
 * them in, and queries read them until the next beginFrame. Key and pad events are derived by
 * comparing a press or release with what is already held. The name tables translate pad buttons
 * and touch phases to text and back.
 */
#include "engine/input/input_state.h"

#include <array>
#include <utility>

namespace kelvora {

namespace {
constexpr std::array<std::pair<TouchPhase, const char*>, 5> kPhases{{
    {TouchPhase::Began, "Began"},
    {TouchPhase::Moved, "Moved"},
    {TouchPhase::Stationary, "Stationary"},
    {TouchPhase::Ended, "Ended"},
    {TouchPhase::Canceled, "Canceled"},
}};

// Indexed by the value of PadButton, so the order must match the enum. A slot left unfilled would
// be a null pointer, which parsePadButton would compare with.
constexpr std::array<const char*, kPadButtonCount> kPadNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
}  // namespace

const char* padButtonName(PadButton button) {
  const auto i = static_cast<size_t>(button);
  return i < kPadNames.size() ? kPadNames[i] : "?";
}

// Matches exactly, case included ("A" is not "a"), and leaves `out` untouched when nothing
// matches.
bool parsePadButton(std::string_view name, PadButton& out) {
  for (size_t i = 0; i < kPadNames.size(); ++i)
    if (name == kPadNames[i]) {
      out = static_cast<PadButton>(i);
      return true;
    }
  return false;
}

const char* touchPhaseName(TouchPhase phase) {
  for (auto& [p, n] : kPhases)
    if (p == phase) return n;
  return "?";
}

bool parseTouchPhase(std::string_view name, TouchPhase& out) {
  for (auto& [p, n] : kPhases)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

// A key pressed and released within one frame counts as both down and up, though it is no longer
// held.
bool InputState::keyWentDown(std::string_view key) const { return keysDown_.count(std::string(key)) > 0; }
bool InputState::keyHeld(std::string_view key) const { return keysHeld_.count(std::string(key)) > 0; }
bool InputState::keyWentUp(std::string_view key) const { return keysUp_.count(std::string(key)) > 0; }

// Has to run before the frame's input is fed, or that input is lost. Held state, the mouse
// position, the stick and the last touch position carry over.
void InputState::beginFrame() {
  touches_.clear();
  mouseDown_ = mouseUp_ = false;
  wheel_ = glm::vec2(0.0f);
  keysDown_.clear();
  keysUp_.clear();
  padDown_ = padUp_ = 0;
  pointerOverUi_ = false;
}

bool InputState::feedFirstTouch(glm::vec2 position, TouchPhase phase) {
  if (!touches_.empty()) return false;
  // Measured from the last accepted position, which outlives the frame: Began at (100, 50), then
  // Moved at (110, 45) gives (10, -5). Began has nothing to measure from, so its delta is zero.
  const glm::vec2 delta = phase == TouchPhase::Began ? glm::vec2(0.0f) : position - lastFirstTouch_;
  lastFirstTouch_ = position;
  touches_.push_back(Touch{0, position, delta, phase});
  return true;
}

// The caller supplies the down and up flags; a second call in the same frame replaces them.
void InputState::setMouse(glm::vec2 position, bool wentDown, bool held, bool wentUp) {
  mousePosition_ = position;
  mouseDown_ = wentDown;
  mouseHeld_ = held;
  mouseUp_ = wentUp;
}

void InputState::pressKey(std::string key) {
  // insert reports whether the key was new, so repeated presses of a held key raise no further
  // down event.
  if (keysHeld_.insert(key).second) keysDown_.insert(std::move(key));
}

void InputState::releaseKey(const std::string& key) {
  if (keysHeld_.erase(key) > 0) keysUp_.insert(key);
}

void InputState::pressPad(PadButton b) {
  // Tested before the held bit is set below; the other way round no press would ever count as new.
  if (!(padHeld_ & bit(b))) padDown_ |= bit(b);
  padHeld_ |= bit(b);
}

void InputState::releasePad(PadButton b) {
  if (padHeld_ & bit(b)) padUp_ |= bit(b);
  padHeld_ &= ~bit(b);
}

// Each axis is clamped separately, so a full diagonal (1, 1) stays longer than 1.
void InputState::setPadStick(glm::vec2 stick) { padStick_ = glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f)); }

}  // namespace kelvora
