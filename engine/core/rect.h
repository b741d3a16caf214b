#pragma once
// Rect: an axis-aligned box in reference pixels (720x1280 layout, origin bottom-left, y up).
#include <algorithm>

#include <glm/glm.hpp>

namespace kelvora {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  static Rect fromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  // Edges included, so a press on the border of a button counts.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Rect intersect(const Rect& o) const {
    Rect r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace kelvora
