/*
 * Keeps the switch's state apart from the knob's travel: setOn changes the state at once, and
 * onLateFrame moves the knob after it. The track's colour and the knob's place both come from the
 * travel alone, so they stay in step.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

void Toggle::setParts(Image& track, UiRect& knob) {
  track_ = &track.object();
  knobObject_ = &knob.object();
  apply();
}

void Toggle::setOn(bool on, bool slide) {
  on_ = on;
  if (!slide || slideSeconds <= 0.0f) knob_ = on ? 1.0f : 0.0f;
  apply();
}

void Toggle::onLateFrame() {
  const float target = on_ ? 1.0f : 0.0f;
  if (knob_ == target) return;
  const float step = static_cast<float>(engine().time().unscaledDeltaTime()) / slideSeconds;
  // Stopping exactly at the target lets the equality test above end the slide.
  knob_ = on_ ? std::min(target, knob_ + step) : std::max(target, knob_ - step);
  apply();
}

void Toggle::apply() const {
  const float t = knob_;
  if (Object* o = track_.get())
    if (Image* image = o->get<Image>()) {
      const Color& a = offColor;
      const Color& b = onColor;
      const float u = 1.0f - t;
      image->color = {a.r * u + b.r * t, a.g * u + b.g * t, a.b * u + b.b * t, a.a * u + b.a * t};
    }
  if (Object* o = knobObject_.get())
    if (UiRect* r = o->get<UiRect>()) {
      // Moving anchor and pivot together lines up the left edges at 0 and the right edges at 1,
      // whatever the two widths; the inset runs from +knobInset through 0 to -knobInset.
      r->anchorMin = r->anchorMax = {t, 0.5f};
      r->pivot = {t, 0.5f};
      r->offset = {knobInset * (1.0f - 2.0f * t), 0.0f};
    }
}

void Toggle::dumpState(nlohmann::json& out) const { out["toggle"] = on_; }

}  // namespace kelvora
