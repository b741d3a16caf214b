#pragma once
// ReferenceViewport: how the 720x1280 reference layout sits in a window of any size. The layout
// is scaled uniformly to fit and centred, leaving bars (letterbox or pillarbox) on the long side.
// Window pixels here have y up and the origin at the bottom-left (GL convention); convert SDL's
// y-down coordinates with windowHeight - y first.
#include "engine/core/rect.h"

namespace kelvora {

struct ReferenceViewport {
  static constexpr float kWidth = 720.0f;
  static constexpr float kHeight = 1280.0f;

  float scale = 1.0f;          // window pixels per reference pixel
  glm::vec2 offset{0.0f};      // window pixels from the window's corner to the layout's corner
  glm::vec2 windowSize{kWidth, kHeight};

  static ReferenceViewport fit(int windowWidth, int windowHeight);

  glm::vec2 toWindow(glm::vec2 reference) const { return offset + reference * scale; }
  glm::vec2 toReference(glm::vec2 window) const { return (window - offset) / scale; }
  Rect toWindow(const Rect& reference) const { return {toWindow(reference.min), toWindow(reference.max)}; }
  // The layout's area in window pixels (the GL viewport of the game).
  Rect area() const { return toWindow(Rect{{0.0f, 0.0f}, {kWidth, kHeight}}); }
};

}  // namespace kelvora
