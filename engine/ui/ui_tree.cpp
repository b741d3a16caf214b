#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine) {
  std::vector<Canvas*> out;
  canvasesInDrawOrder(engine, out);
  return out;
}

void canvasesInDrawOrder(const Engine& engine, std::vector<Canvas*>& out) {
  out.clear();
  engine.forEachObject([&out](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->isDestroyed() && canvas->isShown())
        out.push_back(canvas);
  });
  // Gathered in creation order; an insertion sort keeps it among equals without a buffer.
  auto before = [](const Canvas* a, const Canvas* b) {
    const int ga = a->mode == CanvasMode::Camera ? 0 : 1, gb = b->mode == CanvasMode::Camera ? 0 : 1;
    if (ga != gb) return ga < gb;
    return a->sortOrder < b->sortOrder;
  };
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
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
