/*
 * Works out where an element lies by walking up its parents. childFrameOf and parentFrameOf call
 * each other until a canvas or the root, and on the way back each UiRect adds its rest rect and
 * its scale. Rest rects stay unscaled and scales gather only in the transform, so a parent's scale
 * isn't applied twice.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace kelvora {

UiRect& UiRect::place(glm::vec2 anchor, glm::vec2 offsetPx, glm::vec2 sizePx) {
  anchorMin = anchorMax = anchor;
  pivot = glm::vec2(0.5f);
  offset = offsetPx;
  size = sizePx;
  return *this;
}

UiRect& UiRect::stretch(float inset) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  pivot = glm::vec2(0.5f);
  offset = glm::vec2(0.0f);
  size = glm::vec2(-2.0f * inset);
  return *this;
}

Rect UiRect::restRect(const Rect& parent) const {
  const glm::vec2 ps = parent.size();
  const glm::vec2 boxMin = parent.min + ps * anchorMin;
  const glm::vec2 boxMax = parent.min + ps * anchorMax;
  const glm::vec2 ownSize = (boxMax - boxMin) + size;
  const glm::vec2 pivotPoint = glm::mix(boxMin, boxMax, pivot) + offset + glm::vec2(object().localPosition());
  const glm::vec2 min = pivotPoint - ownSize * pivot;
  // A size more negative than the anchor box makes the own size negative, so the corners are
  // sorted: width -10 centred on 100 gives 105 and 95, stored as 95 to 105.
  return {glm::min(min, min + ownSize), glm::max(min, min + ownSize)};
}

UiTransform UiRect::transformIn(const UiTransform& parent, const Rect& rest) const {
  return parent.scaledAbout(rest.min + rest.size() * pivot, glm::vec2(object().localScale()));
}

Rect UiRect::computeRect(const Rect& parent) const {
  const Rect rest = restRect(parent);
  return transformIn(UiTransform{}, rest).apply(rest);
}

UiRect::Frame UiRect::parentFrameOf(const Object& object) {
  Object* p = object.parent();
  return p ? childFrameOf(*p) : Frame{Canvas::referenceRect(), {}};
}

UiRect::Frame UiRect::childFrameOf(const Object& object) {
  // Tested before UiRect, so a canvas starts a fresh frame even if its object also has a UiRect or
  // a parent.
  if (object.get<Canvas>()) return {Canvas::referenceRect(), {}};
  if (UiRect* r = object.get<UiRect>()) {
    const Frame parent = parentFrameOf(object);
    const Rect rest = r->restRect(parent.rect);
    return {rest, r->transformIn(parent.toReference, rest)};
  }
  return parentFrameOf(object);
}

Rect UiRect::layoutRect() const {
  // The frame for this object's children already holds its own rest rect and scale.
  const Frame f = childFrameOf(object());
  return f.toReference.apply(f.rect);
}

Rect UiRect::localRect() const { return restRect(parentFrameOf(object()).rect); }

}  // namespace kelvora
