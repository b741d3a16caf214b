/*
 * Placing and measuring share one walk, so the reported height matches the placement.
 */
#include "engine/ui/stack_layout.h"

#include "engine/core/object.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

void StackLayout::layout() const { walk(true); }

float StackLayout::contentHeight() const { return walk(false); }

float StackLayout::walk(bool place) const {
  float y = paddingTop;
  bool first = true;
  for (Object* child : object().children()) {
    UiRect* r = child->get<UiRect>();
    if (!r || !child->activeSelf()) continue;
    // Heights 50, 0 and 30 with spacing 10 and no padding put the third child at 60 and return 90.
    if (!first && r->size.y > 0) y += spacing;
    if (r->size.y > 0) first = false;
    if (place) {
      r->anchorMin.y = r->anchorMax.y = 1.0f;
      r->pivot.y = 1.0f;
      r->offset.y = -y;
    }
    y += r->size.y;
  }
  return y;
}

}  // namespace kelvora
