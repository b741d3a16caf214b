#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine) {
  std::vector<Canvas*> out;
  for (Canvas* c : engine.findAll<Canvas>())
    if (c->isShown()) out.push_back(c);
  // findAll is in creation order, so a stable sort keeps it among equals.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const int ga = a->mode == CanvasMode::Camera ? 0 : 1, gb = b->mode == CanvasMode::Camera ? 0 : 1;
    if (ga != gb) return ga < gb;
    return a->sortOrder < b->sortOrder;
  });
  return out;
}

namespace {

void walk(Object& o, const Rect& parent, const Rect& clip, ScrollView* scroll, std::vector<UiElement>& out) {
  for (Object* child : o.children()) {
    if (!child->activeSelf() || child->isDestroyed() || child->get<Canvas>()) continue;
    Rect area = parent;
    Rect childClip = clip;
    ScrollView* childScroll = scroll;
    if (UiRect* r = child->get<UiRect>()) {
      area = r->computeRect(parent);
      out.push_back({child, r, area, clip, scroll});
      if (ScrollView* sv = child->get<ScrollView>(); sv && sv->enabled()) {
        childClip = clip.intersect(area);
        childScroll = sv;
      }
    }
    walk(*child, area, childClip, childScroll, out);
  }
}

}  // namespace

void collectUiElements(const Canvas& canvas, std::vector<UiElement>& out) {
  const Rect full = Canvas::referenceRect();
  walk(canvas.object(), full, full, nullptr, out);
}

}  // namespace kelvora
