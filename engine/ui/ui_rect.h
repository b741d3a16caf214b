#pragma once
// UiRect: where a UI element sits, relative to the rect of its nearest ancestor with a UiRect
// (or to the whole 720x1280 reference layout when that ancestor is the canvas, or there is none).
// All lengths are reference pixels, y up.
//
//   anchor box = parent.min + parent.size * [anchorMin, anchorMax]
//   own size   = anchor box size + size
//   pivot point = lerp(anchor box, pivot) + offset, and the own rect puts its pivot there.
//
// Equal anchors make `size` the whole size (a fixed box); anchors 0..1 with size 0 fill the
// parent. The object's own transform is applied last, so tweens move and scale UI elements:
// localPosition.xy is added to the pivot point and localScale.xy scales the rect about it.
#include "engine/core/component.h"
#include "engine/core/rect.h"

namespace kelvora {

class UiRect : public Component {
  KELVORA_COMPONENT(UiRect)

 public:
  glm::vec2 anchorMin{0.5f};  // fractions of the parent rect
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};      // fraction of the own rect that sits on the pivot point
  glm::vec2 offset{0.0f};     // reference pixels from the anchor reference point
  glm::vec2 size{100.0f};     // reference pixels added to the anchor box's size

  // A fixed box of `size` whose centre is `offset` away from `anchor` of the parent.
  UiRect& place(glm::vec2 anchor, glm::vec2 offsetPx, glm::vec2 sizePx);
  // Fills the parent, inset by `inset` pixels on every side.
  UiRect& stretch(float inset = 0.0f);

  // This element's rect given its parent's rect.
  Rect computeRect(const Rect& parent) const;
  // This element's rect in the reference layout, through its parents up to the canvas.
  Rect layoutRect() const;
  // The rect of the nearest ancestor UiRect (the reference layout at a canvas or at the root).
  static Rect parentRectOf(const Object& object);
};

}  // namespace kelvora
