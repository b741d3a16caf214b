#pragma once
// PretendFinger: the first touch that a key or a gamepad plays, as a finger would make it: a
// drag comes down at kHome (Began), moves by the asked pixels each frame (Moved) and lifts when
// no more is asked (Ended); a tap comes down where the finger was last and lifts in the next
// frame. It feeds through InputState::feedFirstTouch, so a producer earlier in the frame wins.
#include <glm/glm.hpp>

#include "engine/input/input_state.h"

namespace kelvora {

class PretendFinger {
 public:
  static constexpr glm::vec2 kHome{360.0f, 400.0f};  // where a drag starts; reference pixels, y up

  // One frame: `dx` reference pixels of drag along x (0: no drag wanted), `tap` a tap asked.
  void step(InputState& in, float dx, bool tap);
  // A finger down ends now (Ended); nothing when it is up.
  void lift(InputState& in);
  // A real pointer took over: forget the finger without a sample.
  void reset() { state_ = State::Up; }
  bool down() const { return state_ != State::Up; }

 private:
  enum class State { Up, Down, Tapped };
  State state_ = State::Up;
  glm::vec2 position_ = kHome;
};

}  // namespace kelvora
