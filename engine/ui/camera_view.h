#pragma once
// CameraView: a UI element that shows, inside its rect, what a camera sees (a turning model in
// a shop, say). It is drawn in its place among the UI elements, so elements drawn after it
// (messages, overlays) cover it. The camera should be marked onlyInViews, so the 3D pass
// behind the UI does not draw it as well, and should clear depth only, so the element's
// backdrop shows behind the model. Without a renderer (headless) nothing is drawn.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class Camera;

class CameraView : public Component {
  KELVORA_COMPONENT(CameraView)

 public:
  ObjectRef camera;  // the object carrying the Camera

  // The camera to draw: live, enabled and on an active object; else null.
  Camera* liveCamera() const;
};

}  // namespace kelvora
