/*
 * Works out the uniform scale and centring offset that the header's conversions use.
 */
#include "engine/input/reference_viewport.h"

#include <algorithm>

namespace kelvora {

ReferenceViewport ReferenceViewport::fit(int windowWidth, int windowHeight) {
  ReferenceViewport v;
  const float w = static_cast<float>(std::max(windowWidth, 1));
  const float h = static_cast<float>(std::max(windowHeight, 1));
  v.windowSize = {w, h};
  // A 1440x1280 window gives min(2, 1) = 1 and offset (360, 0).
  v.scale = std::min(w / kWidth, h / kHeight);
  v.offset = (glm::vec2(w, h) - glm::vec2(kWidth, kHeight) * v.scale) * 0.5f;
  return v;
}

}  // namespace kelvora
