#pragma once
// soundcontroller: applies the stored sound-switch flag to the click source when its scene
// starts (and makes sure the diamond balance exists). It sits on its own object, apart from
// the AudioManager, so a duplicate manager removing itself does not take it along.
#include "engine/core/component.h"

namespace kelvora {

class soundcontroller : public Component {
  KELVORA_COMPONENT(soundcontroller)

 public:
  void onFirstFrame() override;
};

}  // namespace kelvora
