#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ui/ui_rect.h"

namespace kelvora {

void ScrollView::setContent(UiRect& content) {
  content.anchorMin = {0.0f, 1.0f};
  content.anchorMax = {1.0f, 1.0f};
  content.pivot = {0.5f, 1.0f};
  content.size.x = 0.0f;
  content.offset = {0.0f, 0.0f};
  content_ = &content.object();
  layout();
}

UiRect* ScrollView::content() const {
  Object* o = content_.get();
  return o ? o->get<UiRect>() : nullptr;
}

float ScrollView::contentHeight() const {
  UiRect* c = content();
  return c ? c->size.y : 0.0f;
}

float ScrollView::viewportHeight() const {
  UiRect* r = object().get<UiRect>();
  return r ? r->layoutRect().height() : 0.0f;
}

float ScrollView::scrollRange() const { return std::max(0.0f, contentHeight() - viewportHeight()); }

void ScrollView::setVerticalPosition(float position) {
  position_ = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
  layout();
}

void ScrollView::layout() const {
  if (UiRect* c = content()) c->offset.y = (1.0f - position_) * scrollRange();
}

void ScrollView::beginDrag(glm::vec2 pointer) {
  dragging_ = true;
  dragStartY_ = pointer.y;
  UiRect* c = content();
  dragStartOffset_ = c ? c->offset.y : 0.0f;
}

void ScrollView::drag(glm::vec2 pointer) {
  if (!dragging_) return;
  const float range = scrollRange();
  if (range <= 0.0f) return;
  // Dragging up pushes the content up, towards its bottom end.
  const float offset = std::clamp(dragStartOffset_ + (pointer.y - dragStartY_), 0.0f, range);
  setVerticalPosition(1.0f - offset / range);
}

void ScrollView::dumpState(nlohmann::json& out) const { out["scroll"] = position_; }

}  // namespace kelvora
