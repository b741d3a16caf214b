#pragma once
// MessagePanel: the behaviour of the mediator's message panel as the scene sets it up. The
// mediator only switches the panel and its messages on and restarts their animations; this
// puts the short messages (no connection, no ad, not enough diamonds) away again:
//   - a toast whose animation has finished stays up for holdSeconds of real time, then goes;
//   - the loading message is shown only while no toast is up;
//   - when the last toast goes and no loading message was asked for, the panel closes.
// Real time throughout: messages appear while the game is frozen.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class MessagePanel : public Component {
  KELVORA_COMPONENT(MessagePanel)

 public:
  std::vector<ObjectRef> toasts;  // messages that go by themselves
  ObjectRef loading;              // the loading message
  double holdSeconds = 1.5;       // real seconds after a toast's animation has finished

  void onEnable() override;
  void onFrame() override;

 private:
  std::vector<double> shownFor_;  // real seconds each toast has been still
  bool loadingAsked_ = false;
  bool toastWasUp_ = false;
};

}  // namespace kelvora
