#pragma once
// StackLayout: lays its object's shown children out from the top down, one under the other,
// each with its own height (its UiRect's size.y), `spacing` pixels apart and `paddingTop`
// below the top edge. Hidden children take no room, so hiding an entry closes the gap; a child
// of zero height takes none and adds no spacing. Only
// the vertical placement is set (top anchor and pivot, offset.y); across, each child keeps its
// own anchors. Runs after the frame's logic (onLateFrame), before drawing.
#include "engine/core/component.h"

namespace kelvora {

class StackLayout : public Component {
  KELVORA_COMPONENT(StackLayout)

 public:
  float paddingTop = 0.0f;  // reference pixels
  float spacing = 0.0f;     // reference pixels between two shown children

  void onLateFrame() override { layout(); }
  // Places the children now.
  void layout() const;
  // The height the shown children take, padding included.
  float contentHeight() const;

 private:
  // Walks the shown children top-down, placing them when `place`; returns the height taken.
  float walk(bool place) const;
};

}  // namespace kelvora
