/*
 * Builds two circles under a bar's fill and moves them with it. build creates them once, and
 * onLateFrame then follows the fill amount each frame, doing nothing until both circles exist.
 */
#include "game/effects/bar_ends.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

namespace {

// A circle of diameter `h` centred on the left edge of `parent`'s rect.
Image& endCircle(Engine& e, Object& parent, const char* name, float h, Color color) {
  Object& o = e.createObject(name, &parent);
  o.add<UiRect>().place({0.0f, 0.5f}, {0.0f, 0.0f}, {h, h});
  Image& img = o.add<Image>();
  img.sprite = "circle";
  img.color = color;
  return img;
}

}  // namespace

void BarEnds::build() {
  Image* fill = object().get<Image>();
  UiRect* rect = object().get<UiRect>();
  if (!fill || !rect) return;
  const float h = rect->size.y;
  start_ = &endCircle(engine(), object(), "Start", h, fill->color);
  end_ = &endCircle(engine(), object(), "End", h, fill->color);
  // Places and shows the circles for the current fill at once, without waiting for the next late
  // frame.
  onLateFrame();
}

void BarEnds::onLateFrame() {
  Image* fill = object().get<Image>();
  UiRect* rect = object().get<UiRect>();
  if (!fill || !rect || !start_ || !end_) return;
  const float amount = fill->fillAmount();
  const bool lit = amount > 0.0f;
  start_->object().setActive(lit);
  end_->object().setActive(lit);
  // The offset runs from the left edge: a fill of 0.25 on a rect 200 wide puts the end circle at
  // 50.
  end_->object().get<UiRect>()->offset.x = amount * rect->size.x;
}

}  // namespace kelvora
