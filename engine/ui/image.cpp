/*
 * Finds sprite numbers by linear search and keeps the fill amount in range.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace kelvora {

int spriteIndex(std::string_view name) {
  for (size_t i = 0; i < kSpriteNames.size(); ++i)
    if (kSpriteNames[i] == name) return static_cast<int>(i);
  return 0;
}

// NaN is caught first because std::clamp would hand it back: both of its comparisons fail.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::dumpState(nlohmann::json& out) const { out["fillAmount"] = fillAmount_; }

}  // namespace kelvora
