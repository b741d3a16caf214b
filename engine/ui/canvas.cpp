/*
 * Answers what area canvases cover and whether one is shown; a Camera canvas whose camera handle
 * resolves to nothing still counts as shown.
 */
#include "engine/ui/canvas.h"

#include "engine/input/reference_viewport.h"

namespace kelvora {

Rect Canvas::referenceRect() { return {{0.0f, 0.0f}, {ReferenceViewport::kWidth, ReferenceViewport::kHeight}}; }

bool Canvas::isShown() const {
  if (!isActiveAndEnabled()) return false;
  if (mode == CanvasMode::Camera)
    if (Object* cam = camera.get()) return cam->activeInHierarchy();
  return true;
}

}  // namespace kelvora
