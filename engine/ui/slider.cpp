/*
 * Sends changes of the value and of either limit through apply, which clamps, refreshes the fill
 * image and then tells the listeners. Because the fill is updated first, a listener already sees
 * the new state.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ui/image.h"

namespace kelvora {

void Slider::setMinValue(float v) {
  min_ = v;
  apply(value_);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  apply(value_);
}

void Slider::setValue(float v) { apply(v); }

void Slider::apply(float v) {
  // Ordered first because std::clamp requires its lower bound not to exceed its upper one.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  const float clamped = std::isnan(v) ? lo : std::clamp(v, lo, hi);
  const bool changed = clamped != value_;
  value_ = clamped;
  syncFill();
  if (changed) {
    auto listeners = listeners_;  // a listener may add another
    for (auto& l : listeners) l(value_);
  }
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0.0f;
  // Also holds for crossed limits: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { apply(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::setFill(Image& image) {
  fill_ = &image.object();
  syncFill();
}

Image* Slider::fill() const {
  Object* o = fill_.get();
  return o ? o->get<Image>() : nullptr;
}

void Slider::syncFill() const {
  if (Image* img = fill()) img->setFillAmount(normalizedValue());
}

void Slider::dumpState(nlohmann::json& out) const {
  out["slider"] = {{"min", min_}, {"max", max_}, {"value", value_}};
}

}  // namespace kelvora
