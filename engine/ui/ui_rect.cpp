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

Rect UiRect::computeRect(const Rect& parent) const {
  const glm::vec2 ps = parent.size();
  const glm::vec2 boxMin = parent.min + ps * anchorMin;
  const glm::vec2 boxMax = parent.min + ps * anchorMax;
  const glm::vec2 ownSize = (boxMax - boxMin) + size;
  glm::vec2 pivotPoint = glm::mix(boxMin, boxMax, pivot) + offset;

  const Object& o = object();
  pivotPoint += glm::vec2(o.localPosition());
  const glm::vec2 scaled = ownSize * glm::vec2(o.localScale());
  const glm::vec2 min = pivotPoint - scaled * pivot;
  Rect r{min, min + scaled};
  // A negative scale mirrors; keep min below max so hit tests and drawing stay sane.
  return {glm::min(r.min, r.max), glm::max(r.min, r.max)};
}

Rect UiRect::parentRectOf(const Object& object) {
  for (Object* p = object.parent(); p; p = p->parent()) {
    if (p->get<Canvas>()) return Canvas::referenceRect();
    if (UiRect* r = p->get<UiRect>()) return r->layoutRect();
  }
  return Canvas::referenceRect();
}

Rect UiRect::layoutRect() const { return computeRect(parentRectOf(object())); }

}  // namespace kelvora
