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
// Use: for each frame, beginFrame(); handle() each event; endFrame(input).
#include <deque>
#include <string>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include "engine/input/input_state.h"
#include "engine/input/reference_viewport.h"

namespace kelvora {

class SdlInput {
 public:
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
};

}  // namespace kelvora
