#pragma once
// Toast: a short message that puts itself away. Whoever shows it switches its object on and
// restarts its tween animation; once that animation has finished the toast stays holdSeconds
// of real time (messages also appear while the game is frozen) and then switches itself off.
// Showing a toast hides the other toasts beside it, so two never lie on top of each other.
#include "engine/core/component.h"

namespace kelvora {

class Toast : public Component {
  KELVORA_COMPONENT(Toast)

 public:
  double holdSeconds = 1.5;  // real seconds after the animation

  void onEnable() override;
  void onFrame() override;

 private:
  double still_ = 0;  // real seconds since the animation finished
};

}  // namespace kelvora
