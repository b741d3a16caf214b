/*
 * Resolves the camera reference anew on each call, so callers must handle a null result.
 */
#include "engine/ui/camera_view.h"

#include "engine/render/camera.h"

namespace kelvora {

Camera* CameraView::liveCamera() const {
  Object* o = camera.get();
  if (!o || !o->activeInHierarchy()) return nullptr;
  Camera* c = o->get<Camera>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace kelvora
