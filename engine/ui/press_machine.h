#pragma once
// PressMachine: the press rule of a button, kept apart from drawing and from input routing.
//   press inside            -> Pressed
//   release inside Pressed  -> click
//   pointer leaves the rect -> the press is cancelled; coming back does not re-arm it
//   release outside, cancel -> no click
// A button that is not interactable never enters Pressed, and one made non-interactable
// while pressed does not click on release.
namespace kelvora {

class PressMachine {
 public:
  enum class State { Idle, Pressed, Cancelled };

  State state() const { return state_; }
  bool pressed() const { return state_ == State::Pressed; }

  void down(bool inside, bool interactable) {
    state_ = inside && interactable ? State::Pressed : State::Idle;
  }
  void move(bool inside) {
    if (state_ == State::Pressed && !inside) state_ = State::Cancelled;
  }
  // Returns true when the release is a click.
  bool up(bool inside, bool interactable) {
    const bool click = state_ == State::Pressed && inside && interactable;
    state_ = State::Idle;
    return click;
  }
  void cancel() { state_ = State::Idle; }

 private:
  State state_ = State::Idle;
};

}  // namespace kelvora
