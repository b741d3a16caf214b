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
// localPosition.xy is added to the pivot point and localScale.xy scales the element about it,
// its children with it (their sizes and offsets: a button scaled to 0 shows no label).
//
// `alpha` multiplies the drawing of the element and of everything below it; an element at
// alpha 0 is not drawn and takes no pointer, nor do its children.
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/ui/ui_transform.h"

namespace kelvora {

class UiRect : public Component {
  KELVORA_COMPONENT(UiRect)

 public:
  glm::vec2 anchorMin{0.5f};  // fractions of the parent rect
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};      // fraction of the own rect that sits on the pivot point
  glm::vec2 offset{0.0f};     // reference pixels from the anchor reference point
  glm::vec2 size{100.0f};     // reference pixels added to the anchor box's size
  float alpha = 1.0f;         // 0..1, multiplies down the tree

  // A fixed box of `size` whose centre is `offset` away from `anchor` of the parent.
  UiRect& place(glm::vec2 anchor, glm::vec2 offsetPx, glm::vec2 sizePx);
  // Fills the parent, inset by `inset` pixels on every side.
  UiRect& stretch(float inset = 0.0f);

  // This element's rect given its parent's rect, before its own scale (its rest rect).
  Rect restRect(const Rect& parent) const;
  // The same with its own scale applied about the pivot point.
  Rect computeRect(const Rect& parent) const;
  // The map from the parent's layout space to this element's, given the parent's map and this
  // element's rest rect: the parent's map after the own scale about the pivot point.
  UiTransform transformIn(const UiTransform& parent, const Rect& rest) const;

  // This element's rect in the reference layout, every scale of its parents up to the canvas
  // applied: where it is drawn and takes presses.
  Rect layoutRect() const;
  // Its rest rect in its parent's layout space: the size it is laid out at, before any scale.
  Rect localRect() const;

  // The layout space the children of `object` are placed in: the rest rect they are laid out
  // in and the map from it to reference pixels (the reference layout and no map at a canvas
  // or at the root). Plain objects without a UiRect pass their parent's through.
  struct Frame {
    Rect rect;
    UiTransform toReference;
  };
  static Frame childFrameOf(const Object& object);
  static Frame parentFrameOf(const Object& object);
};

}  // namespace kelvora
