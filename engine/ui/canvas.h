#pragma once
// Canvas: the root of a tree of UI elements (objects with a UiRect below the canvas object).
// Its area is the whole 720x1280 reference layout. Camera canvases draw over the 3D view and
// not while their camera's object is inactive; screen-overlay canvases draw over everything,
// camera canvases included. Within each kind a higher sortOrder draws later, on top, and
// takes pointer presses first.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace kelvora {

enum class CanvasMode { ScreenOverlay, Camera };

class Canvas : public Component {
  KELVORA_COMPONENT(Canvas)

 public:
  CanvasMode mode = CanvasMode::ScreenOverlay;
  ObjectRef camera;  // the camera object of a Camera canvas; unset draws like an overlay
  int sortOrder = 0;

  static Rect referenceRect();
  // Shown and taking input: active, enabled, and for a Camera canvas its camera object active.
  bool isShown() const;
};

}  // namespace kelvora
