#pragma once
// BarEnds: the round ends of a progress bar. A bar filled from the left ends square where the
// fill stops; this sits on the fill's object (a plain box kept half the bar's height short at
// either end) and keeps two circles of the bar's height on it: one on its left edge and one on
// the fill's moving edge, so the lit part reads as one pill that grows from a dot to the full
// bar. Both hide while the fill is empty. Runs after the frame's logic has set the fill.
#include "engine/core/component.h"

namespace kelvora {

class Image;

class BarEnds : public Component {
  KELVORA_COMPONENT(BarEnds)

 public:
  // Adds the two circles ("Start", "End") in the fill's colour under its object; call once
  // the object has its Image and UiRect.
  void build();
  void onLateFrame() override;

 private:
  Image* start_ = nullptr;
  Image* end_ = nullptr;
};

}  // namespace kelvora
