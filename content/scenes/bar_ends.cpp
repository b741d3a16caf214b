/*
 * Caps a bar's fill with two circles in its colour: build() creates them, then onLateFrame()
 * matches them to the fill amount.
 */
#include "content/scenes/bar_ends.h"

#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace kelvora::content {

void BarEnds::build() {
  Image* fill = object().get<Image>();
  UiRect* rect = object().get<UiRect>();
  if (!fill || !rect) return;
  const float h = rect->size.y;
  start_ = &uiImage(engine(), &object(), "Start", {0.0f, 0.5f}, {0, 0}, {h, h}, fill->color, "circle");
  end_ = &uiImage(engine(), &object(), "End", {0.0f, 0.5f}, {0, 0}, {h, h}, fill->color, "circle");
  onLateFrame();
}

void BarEnds::onLateFrame() {
  Image* fill = object().get<Image>();
  UiRect* rect = object().get<UiRect>();
  if (!fill || !rect || !start_ || !end_) return;
  const float amount = fill->fillAmount();
  // An empty bar hides both circles, which would otherwise still show at its left edge.
  const bool lit = amount > 0.0f;
  start_->object().setActive(lit);
  end_->object().setActive(lit);
  // A 0.25 fill on a 400 wide bar gives 100.
  end_->object().get<UiRect>()->offset.x = amount * rect->size.x;
}

}  // namespace kelvora::content
