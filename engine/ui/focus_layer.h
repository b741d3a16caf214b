#pragma once
// FocusLayer: how a panel takes the keyboard and gamepad focus (UiFocusSystem). While a layer is
// shown, focus moves only among the buttons drawn from it on: the panel and whatever lies over
// it. A shown full-screen element that takes presses (a modal panel's scrim) starts a layer
// too, marked or not; a FocusLayer adds its back and first buttons, or keeps its buttons out.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class FocusLayer : public Component {
  KELVORA_COMPONENT(FocusLayer)

 public:
  ObjectRef back;     // the button the back command (Escape, B) presses; unset: back does nothing
  ObjectRef initial;  // the button focused when the layer opens; unset: the first one shown
  // False: the buttons under it take no focus and it starts no layer (a run's own interface,
  // played with the steering keys and reached by its shortcuts).
  bool takesFocus = true;
};

}  // namespace kelvora
