#pragma once
// The walk over UI elements that drawing and pointer routing share, so both agree on what is
// shown, where, in which order and under which clip.
//
// Drawing order: camera canvases first, then overlay canvases, each group by ascending
// sortOrder (then creation order); within a canvas, parents before children and siblings in
// order. Later elements are on top. A canvas nested in another is a root of its own.
//
// Scales and alpha compose down the tree. An element scaled to 0 on either axis, or at alpha 0,
// is left out with everything below it: it is neither drawn nor pressed. A button's look is part
// of the walk: while pressed it and its children draw at Button::pressedScale about its centre;
// while not interactable at Button::disabledAlpha.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/ui/ui_transform.h"

namespace kelvora {

class Engine;
class Canvas;
class UiRect;
class ScrollView;

struct UiElement {
  Object* object = nullptr;
  UiRect* rect = nullptr;
  Rect area;                     // reference pixels: transform applied to rest
  Rect clip;                     // what enclosing scroll views leave visible
  ScrollView* scroll = nullptr;  // the nearest enclosing scroll view (not the element itself)
  Rect rest;                     // the rect it is laid out at, in its own layout space
  UiTransform transform;         // that space to reference pixels
  float alpha = 1.0f;            // the product of the alphas down to it, button looks included
};

// Canvases that are shown, in drawing order (the second form refills `out`, which then
// allocates nothing once it has grown).
std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine);
void canvasesInDrawOrder(const Engine& engine, std::vector<Canvas*>& out);

// Every shown element of `canvas` (a UiRect on an active object), in drawing order.
void collectUiElements(const Canvas& canvas, std::vector<UiElement>& out);

}  // namespace kelvora
