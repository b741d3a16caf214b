#pragma once
// SdlInput: turns SDL events into the per-frame InputState, kept apart from the window so
// tests can feed it synthetic SDL_Event values.
//
// The first touch: the first finger down (SDL finger events), or else the primary mouse
// button, which the window also reports as the first touch so that steering by mouse drag
// works. Per frame it shows one sample: Began, then Moved while it moves (motion within a
// frame is merged), Stationary while it rests, Ended on release, Canceled when focus is lost
// mid-press. A press and release inside one frame are spread over two frames, so the game sees
// both. Mouse presses synthesised by SDL from touches count for the mouse, not as a second
// touch. Positions are converted to pixels with y up in the 720x1280 reference layout.
// Keys are SDL's key names in lower case ("space", "left", "a", "escape").
//
// Gamepads (after startPads): SDL's game controller API, so any pad SDL knows reads with the
// same layout. A pad plugged in is opened when SDL reports it (those already plugged in are
// reported at start) and closed when it is pulled out, its held buttons released. Every pad
// counts as one (input_state.h); the left stick has a dead zone of kStickDeadZone of its
// travel, the rest rescaled to 0..1. Focus loss releases the pads' buttons and centres the stick.
//
// Use: for each frame, beginFrame(); handle() each event; endFrame(input).
#include <deque>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include "engine/input/input_state.h"
#include "engine/input/reference_viewport.h"

namespace kelvora {

class SdlInput {
 public:
  static constexpr float kStickDeadZone = 0.25f;  // fraction of the stick's travel

  SdlInput() = default;
  // Closes the pads it opened.
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Starts SDL's game controller subsystem. False, with SDL's reason in `why`, when it does
  // not start: the game then plays without pads.
  bool startPads(std::string& why);
  int padCount() const { return static_cast<int>(pads_.size()); }

  // The window's size in screen points (the unit of mouse events).
  void setWindowSize(int width, int height);
  const ReferenceViewport& viewport() const { return viewport_; }

  void beginFrame(InputState& input);
  // Returns true when the event was input (pointer, key) and has been taken in.
  bool handle(const SDL_Event& event, InputState& input);
  // Cancels a press in progress (focus lost): the touch ends as Canceled, the mouse goes up.
  void cancelPress();
  void endFrame(InputState& input);

  // Reference-layout position of a window point (y down, as SDL reports it).
  glm::vec2 toReference(float windowX, float windowY) const;
  // The SDL key name in lower case.
  static std::string keyName(SDL_Keycode key);

 private:
  enum class Source { None, Finger, Mouse };
  void touchBegan(Source source, glm::vec2 p);
  void touchMoved(glm::vec2 p);
  void touchEnded(glm::vec2 p, TouchPhase phase);
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    unsigned held = 0;         // bits by PadButton
    glm::vec2 stick{0.0f};     // raw, -1..1, y up
  };
  Pad* pad(SDL_JoystickID id);
  void padAdded(int deviceIndex);
  void padRemoved(SDL_JoystickID id, InputState& input);
  void padButton(SDL_JoystickID id, int button, bool down, InputState& input);
  bool anyPadHolds(unsigned bit) const;
  glm::vec2 stick() const;

  ReferenceViewport viewport_ = ReferenceViewport::fit(450, 800);
  glm::ivec2 windowSize_{450, 800};

  // The first touch.
  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  glm::vec2 touchPos_{0.0f};
  glm::vec2 lastReported_{0.0f};
  std::deque<Touch> touchQueue_;  // samples waiting for a frame, oldest first

  // The primary mouse button.
  struct MouseEdge {
    bool down;
    glm::vec2 position;
  };
  std::deque<MouseEdge> mouseQueue_;
  glm::vec2 mousePos_{0.0f};
  bool mouseHeld_ = false;   // as reported to the game
  bool mouseIsDown_ = false; // as SDL last said

  std::vector<Pad> pads_;
  bool padsStarted_ = false;
  bool releasePads_ = false;  // focus was lost: let go of every pad button at the frame's end
};

}  // namespace kelvora
