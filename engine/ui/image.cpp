#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace kelvora {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::dumpState(nlohmann::json& out) const { out["fillAmount"] = fillAmount_; }

}  // namespace kelvora
