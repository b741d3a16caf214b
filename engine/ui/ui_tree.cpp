/*
 * Lists the shown canvases in drawing order and flattens one canvas into a list of elements. The
 * walk goes down depth first and hands each child a copy of its parent's Frame, so a change made
 * for one child reaches its descendants but not its siblings. collectUiElements appends to its
 * list, whereas canvasesInDrawOrder clears its own first.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

void canvasesInDrawOrder(const Engine& engine, std::vector<Canvas*>& out) {
  out.clear();
  engine.forEachObject([&out](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->isDestroyed() && canvas->isShown()) out.push_back(canvas);
  });
  // Objects come in creation order; an insertion sort keeps it among equals (and needs no
  // buffer, for the few canvases there are).
  auto before = [](const Canvas* a, const Canvas* b) {
    // Mode outranks sortOrder: a camera canvas with sortOrder 50 still comes before an overlay
    // canvas with 0.
    const int ga = a->mode == CanvasMode::Camera ? 0 : 1, gb = b->mode == CanvasMode::Camera ? 0 : 1;
    if (ga != gb) return ga < gb;
    return a->sortOrder < b->sortOrder;
  };
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t k = i; k > 0 && before(out[k], out[k - 1]); --k) std::swap(out[k], out[k - 1]);
}

std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine) {
  std::vector<Canvas*> out;
  canvasesInDrawOrder(engine, out);
  return out;
}

namespace {

struct Frame {
  Rect rect;  // the parent's rest rect, which children lay out in
  UiTransform transform;
  Rect clip;
  ScrollView* scroll = nullptr;
  float alpha = 1.0f;
};

void walk(Object& o, const Frame& parent, std::vector<UiElement>& out) {
  for (Object* child : o.children()) {
    if (!child->activeSelf() || child->isDestroyed() || child->get<Canvas>()) continue;
    Frame own = parent;
    if (UiRect* r = child->get<UiRect>()) {
      own.rect = r->restRect(parent.rect);
      own.transform = r->transformIn(parent.transform, own.rect);
      own.alpha = parent.alpha * std::clamp(r->alpha, 0.0f, 1.0f);
      if (const Button* b = child->get<Button>(); b && b->enabled()) {
        // Scaling about the centre keeps the centre in place: from scale 1 and offset 0, a
        // pressedScale of 0.5 about x = 100 gives offset 50, and 100 * 0.5 + 50 is 100 again.
        if (!b->interactable) own.alpha *= b->disabledAlpha;
        else if (b->pressed()) own.transform = own.transform.scaledAbout(own.rect.center(), glm::vec2(b->pressedScale));
      }
      if (own.transform.collapsed() || own.alpha <= 0.0f) continue;
      const Rect area = own.transform.apply(own.rect);
      // The element takes its parent's clip and scroll view; if it is a scroll view itself, it
      // narrows the clip for its children only.
      out.push_back({child, r, area, parent.clip, parent.scroll, own.rect, own.transform, own.alpha});
      if (ScrollView* sv = child->get<ScrollView>(); sv && sv->enabled()) {
        own.clip = parent.clip.intersect(area);
        own.scroll = sv;
      }
    }
    walk(*child, own, out);
  }
}

}  // namespace

void collectUiElements(const Canvas& canvas, std::vector<UiElement>& out) {
  const Rect full = Canvas::referenceRect();
  walk(canvas.object(), Frame{full, {}, full, nullptr, 1.0f}, out);
}

}  // namespace kelvora
