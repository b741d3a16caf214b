#pragma once
// The walk over UI elements that drawing and pointer routing share, so both agree on what is
// shown, where, in which order and under which clip.
//
// Drawing order: camera canvases first, then overlay canvases, each group by ascending
// sortOrder (then creation order); within a canvas, parents before children and siblings in
// order. Later elements are on top. A canvas nested in another is a root of its own.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace kelvora {

class Engine;
class Canvas;
class UiRect;
class ScrollView;

struct UiElement {
  Object* object = nullptr;
  UiRect* rect = nullptr;
  Rect area;                     // reference pixels
  Rect clip;                     // what enclosing scroll views leave visible
  ScrollView* scroll = nullptr;  // the nearest enclosing scroll view (not the element itself)
};

// Canvases that are shown, in drawing order.
std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine);
// The same into `out` (cleared first), for callers that keep the vector from frame to frame.
void canvasesInDrawOrder(const Engine& engine, std::vector<Canvas*>& out);

// Every element of `canvas` with a UiRect on an active object, in drawing order.
void collectUiElements(const Canvas& canvas, std::vector<UiElement>& out);

}  // namespace kelvora
