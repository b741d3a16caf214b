#pragma once
// UiTransform: how a UI element's layout space maps to reference pixels: a scale per axis and
// a move, no rotation. Scales of parents compose into it, so a scaled parent scales its
// children (their sizes and their offsets) with it.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/rect.h"

namespace kelvora {

struct UiTransform {
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};

  glm::vec2 apply(glm::vec2 p) const { return p * scale + offset; }
  // A negative scale mirrors; min stays below max.
  Rect apply(const Rect& r) const {
    const glm::vec2 a = apply(r.min), b = apply(r.max);
    return {glm::min(a, b), glm::max(a, b)};
  }
  // This map after a scale by `s` about `point` (a point of this map's own space).
  UiTransform scaledAbout(glm::vec2 point, glm::vec2 s) const {
    return {scale * s, scale * point * (1.0f - s) + offset};
  }
  // The smaller of the two scales (unsigned): what lengths that do not stretch (corner radii,
  // outlines, font sizes) are multiplied by.
  float lengthScale() const { return std::min(std::abs(scale.x), std::abs(scale.y)); }
  bool collapsed() const { return scale.x == 0.0f || scale.y == 0.0f; }
};

}  // namespace kelvora
