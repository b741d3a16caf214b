#include "engine/ui/ui_focus_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tab_row.h"
#include "engine/ui/ui_pointer_system.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

namespace {

constexpr float kViewMargin = 16.0f;  // reference pixels kept between a focused button and a list's edge

// Where a shown element can be seen and pressed: its rect inside every enclosing list.
Rect visibleRect(const Object& o) {
  const UiRect* r = o.get<UiRect>();
  if (!r) return {};
  Rect area = r->layoutRect();
  for (const Object* a = o.parent(); a; a = a->parent())
    if (a->get<ScrollView>())
      if (const UiRect* ar = a->get<UiRect>()) area = area.intersect(ar->layoutRect());
  return area;
}

bool startsLayer(const UiElement& e) {
  if (const FocusLayer* l = e.object->get<FocusLayer>(); l && l->isActiveAndEnabled())
    return l->takesFocus;
  const Image* img = e.object->get<Image>();
  if (!img || !img->isActiveAndEnabled() || !img->blocksPointer) return false;
  const Rect screen = Canvas::referenceRect();
  return e.area.min.x <= screen.min.x + 0.5f && e.area.min.y <= screen.min.y + 0.5f &&
         e.area.max.x >= screen.max.x - 0.5f && e.area.max.y >= screen.max.y - 0.5f;
}

bool keptOutOfFocus(const Object& o) {
  for (const Object* a = &o; a; a = a->parent())
    if (const FocusLayer* l = a->get<FocusLayer>(); l && l->enabled() && !l->takesFocus) return true;
  return false;
}

glm::vec2 way(int d) {
  switch (d) {
    case 0: return {0, 1};
    case 1: return {0, -1};
    case 2: return {-1, 0};
    default: return {1, 0};
  }
}

}  // namespace

UiFocusSystem::UiFocusSystem(Engine& engine, UiPointerSystem& pointer) : engine_(engine), pointer_(pointer) {
  engine_.addSystem(this);
  engine_.provide<UiFocusSystem>(this);
  engine_.addDumpSection("focus", [this] {
    Button* b = focused();
    return nlohmann::json{{"button", b ? nlohmann::json(b->object().path()) : nlohmann::json(nullptr)},
                          {"ring", ringShown_}};
  });
}

UiFocusSystem::~UiFocusSystem() {
  engine_.removeSystem(this);
  if (engine_.service<UiFocusSystem>() == this) engine_.provide<UiFocusSystem>(nullptr);
  engine_.addDumpSection("focus", [] { return nlohmann::json(nullptr); });
}

Button* UiFocusSystem::focused() const {
  Object* o = focused_.get();
  return o ? o->get<Button>() : nullptr;
}

// --- reading the keys and pads ---

UiFocusSystem::Commands UiFocusSystem::read(InputState& in) {
  Commands c;
  const glm::vec2 stick = in.padStick();
  const float push[4] = {stick.y, -stick.y, -stick.x, stick.x};
  static constexpr const char* kKeys[4] = {"up", "down", "left", "right"};
  static constexpr PadButton kPads[4] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                                         PadButton::DpadRight};
  const double now = engine_.time().realTime();
  for (int d = 0; d < 4; ++d) {
    stickOut_[d] = stickOut_[d] ? push[d] > kStickRelease : push[d] >= kStickPush;
    const bool held = in.keyHeld(kKeys[d]) || in.padHeld(kPads[d]) || stickOut_[d];
    // A press and release inside one frame still counts.
    const bool fresh = in.keyWentDown(kKeys[d]) || in.padWentDown(kPads[d]) || (held && !held_[d]);
    if (fresh) {
      c.move[d] = true;
      repeatAt_[d] = now + kRepeatDelay;
    } else if (held && now >= repeatAt_[d] - 1e-9) {
      c.move[d] = true;
      repeatAt_[d] = now + kRepeatInterval;
    }
    held_[d] = held;
  }
  c.press = in.keyWentDown("return") || in.keyWentDown("keypad enter") || in.padWentDown(PadButton::A);
  c.back = in.keyWentDown("escape") || in.padWentDown(PadButton::B);
  c.tabs = (in.padWentDown(PadButton::RightShoulder) ? 1 : 0) - (in.padWentDown(PadButton::LeftShoulder) ? 1 : 0);
  return c;
}

// --- the frame ---

void UiFocusSystem::afterInput(Engine&) {
  InputState& in = engine_.input();
  backTaken_ = false;
  forgetClosedLayer();
  const Commands c = read(in);
  if (in.touchCount() > 0 || in.mouseWentDown() || in.wheel() != glm::vec2(0.0f)) ringShown_ = false;
  const bool wasShown = ringShown_;
  // Any of them, the pause button too, means the keys or a pad play now: panels that open
  // show where the focus is.
  if (c.any() || in.padWentDown(PadButton::Start)) ringShown_ = true;
  if (!ringShown_) return;

  refresh();
  if (c.back) {
    const FocusLayer* l = layer_ ? layer_->get<FocusLayer>() : nullptr;
    Object* back = l ? l->back.get() : nullptr;
    if (Button* b = back ? back->get<Button>() : nullptr; b && candidate(back)) {
      press(*b);
      backTaken_ = true;
    }
  }
  if (c.tabs != 0) stepTabs(c.tabs);
  if (candidates_.empty()) return;

  settleFocus();
  const Candidate* at = candidate(focused_.get());
  if (!at || !wasShown) return;  // the first command shows where the focus is
  for (int d = 0; d < 4; ++d) {
    if (!c.move[d]) continue;
    if (const Candidate* next = step(*at, static_cast<Direction>(d))) {
      moveTo(*next);
      at = candidate(focused_.get());
      if (!at) return;
    }
  }
  if (c.press) press(*at->button);
}

void UiFocusSystem::render(Engine&) { placeRing(); }

// Checked every frame, the ring shown or not, so a panel closed while the pointer played and
// opened again later starts on its first button all the same.
void UiFocusSystem::forgetClosedLayer() {
  if (focusLayerId_ == 0 || focusLayerId_ == UINT64_MAX) return;
  const Object* layer = focusLayer_.get();
  if (layer && layer->activeInHierarchy()) return;
  std::erase_if(remembered_, [this](const auto& r) { return r.first == focusLayerId_; });
  focusLayerId_ = UINT64_MAX;
  focusLayer_ = {};
  focused_ = {};
}

void UiFocusSystem::sceneLoaded(Engine&) {
  focused_ = {};
  focusLayerId_ = UINT64_MAX;
  focusLayer_ = {};
  remembered_.clear();
  refreshedFrame_ = UINT64_MAX;
}

bool UiFocusSystem::navigating() {
  refresh();
  return !candidates_.empty();
}

bool UiFocusSystem::focus(Button& button) {
  refreshedFrame_ = UINT64_MAX;
  refresh();
  const Candidate* c = candidate(&button.object());
  if (!c) return false;
  ringShown_ = true;
  moveTo(*c);
  return true;
}

void UiFocusSystem::press(Button& button) {
  if (!button.object().activeInHierarchy()) return;
  const Rect area = visibleRect(button.object());
  if (area.empty()) return;
  pointer_.inject(area.center(), TouchPhase::Began);
  pointer_.inject(area.center(), TouchPhase::Ended);
}

// --- what takes focus ---

void UiFocusSystem::refresh() {
  const auto frame = static_cast<uint64_t>(engine_.time().frameCount());
  if (refreshedFrame_ == frame) return;
  refreshedFrame_ = frame;
  canvasesInDrawOrder(engine_, canvases_);
  elements_.clear();
  for (Canvas* canvas : canvases_) collectUiElements(*canvas, elements_);
  size_t start = 0;
  layer_ = {};
  layerId_ = 0;
  for (size_t i = 0; i < elements_.size(); ++i)
    if (startsLayer(elements_[i])) {
      start = i;
      layer_ = elements_[i].object;
      layerId_ = elements_[i].object->id();
    }
  candidates_.clear();
  const Rect screen = Canvas::referenceRect();
  for (size_t i = start; i < elements_.size(); ++i) {
    const UiElement& e = elements_[i];
    Button* b = e.object->get<Button>();
    if (!b || !b->isActiveAndEnabled() || !b->interactable || keptOutOfFocus(*e.object)) continue;
    const glm::vec2 centre = e.area.center();
    candidates_.push_back({b, e.object, e.area, e.scroll, e.clip.contains(centre) && screen.contains(centre)});
  }
}

const UiFocusSystem::Candidate* UiFocusSystem::candidate(const Object* object) const {
  if (!object) return nullptr;
  for (const Candidate& c : candidates_)
    if (c.object == object) return &c;
  return nullptr;
}

const UiFocusSystem::Candidate* UiFocusSystem::firstInView() const {
  for (const Candidate& c : candidates_)
    if (c.inView) return &c;
  return candidates_.empty() ? nullptr : &candidates_.front();
}

const UiFocusSystem::Candidate* UiFocusSystem::nearestTo(const Rect& area) const {
  const Candidate* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates_) {
    if (!c.inView) continue;
    const float d = glm::distance(c.area.center(), area.center());
    if (d < bestDistance) {
      bestDistance = d;
      best = &c;
    }
  }
  return best ? best : firstInView();
}

// Keeps the focus on a button of the topmost layer: a layer that opened gets its first button,
// one that came back gets the button it had, and a focus whose button went away moves to the
// nearest one in view.
void UiFocusSystem::settleFocus() {
  if (focusLayerId_ == layerId_ && candidate(focused_.get())) return;
  const Candidate* next = nullptr;
  if (focusLayerId_ != layerId_) {
    // A layer left for one over it keeps its focus for when that one closes; a layer that
    // closed forgets it, and opens again on its first button.
    std::erase_if(remembered_, [this](const auto& r) { return r.first == focusLayerId_; });
    Object* left = focusLayer_.get();
    if (focusLayerId_ == 0 || (left && left->activeInHierarchy())) remembered_.emplace_back(focusLayerId_, focused_);
    for (const auto& [id, button] : remembered_)
      if (id == layerId_) next = candidate(button.get());
    if (!next)
      if (const FocusLayer* l = layer_ ? layer_->get<FocusLayer>() : nullptr) next = candidate(l->initial.get());
    if (!next) next = firstInView();
  } else {
    next = nearestTo(focusedArea_);
  }
  focusLayerId_ = layerId_;
  focusLayer_ = layer_;
  if (next) moveTo(*next);
  else focused_ = {};
}

void UiFocusSystem::moveTo(const Candidate& c) {
  focused_ = c.object;
  focusLayerId_ = layerId_;
  focusLayer_ = layer_;
  scrollIntoView(c);
  focusedArea_ = c.area;
}

// The nearest button the way `d` points: first in the list of `from`, then among every button
// in view (and the rest of that list). Another list is aimed at as a whole, by its viewport: a
// list whose buttons sit off to one side is still the way down from a button above it, and
// going into it lands on its button in view nearest to where the focus was.
const UiFocusSystem::Candidate* UiFocusSystem::step(const Candidate& from, Direction d) const {
  const glm::vec2 along = way(d);
  const glm::vec2 across{along.y, along.x};
  const glm::vec2 origin = from.area.center();
  // The cost of going from `from` to `area` (lower is nearer), or nothing when it is not that way.
  auto cost = [&](const Rect& area) -> std::optional<float> {
    const glm::vec2 delta = area.center() - origin;
    const float forward = glm::dot(delta, along);
    if (forward < 1.0f) return std::nullopt;
    float side = std::abs(glm::dot(delta, across));
    // Overlapping across the way: in line.
    const float lo = std::max(glm::dot(from.area.min, glm::abs(across)), glm::dot(area.min, glm::abs(across)));
    const float hi = std::min(glm::dot(from.area.max, glm::abs(across)), glm::dot(area.max, glm::abs(across)));
    if (lo < hi) side = 0;
    if (side > forward * 2) return std::nullopt;
    return forward + side * 2;
  };
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0 && !from.scroll) continue;
    const Candidate* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    float bestDistance = std::numeric_limits<float>::max();  // breaks ties inside a list
    for (const Candidate& c : candidates_) {
      if (c.object == from.object) continue;
      const bool sameList = from.scroll && c.scroll == from.scroll;
      if (pass == 0 ? !sameList : !(c.inView || sameList)) continue;
      const bool otherList = c.scroll && !sameList;
      std::optional<float> k = cost(otherList ? visibleRect(c.scroll->object()) : c.area);
      if (!k && otherList) k = cost(c.area);
      if (!k) continue;
      const float distance = otherList ? glm::distance(c.area.center(), origin) : 0.0f;
      if (*k < bestCost || (*k == bestCost && distance < bestDistance)) {
        bestCost = *k;
        bestDistance = distance;
        best = &c;
      }
    }
    if (best) return best;
  }
  return nullptr;
}

void UiFocusSystem::scrollIntoView(const Candidate& c) {
  if (!c.scroll) return;
  const UiRect* view = c.scroll->object().get<UiRect>();
  if (!view) return;
  const Rect shown = visibleRect(c.scroll->object());
  const float units = c.scroll->viewportHeight() > 0 ? view->layoutRect().height() / c.scroll->viewportHeight() : 1.0f;
  if (units <= 0) return;
  const float margin = std::min(kViewMargin, std::max(0.0f, (shown.height() - c.area.height()) / 2));
  if (c.area.max.y > shown.max.y - margin || c.area.height() > shown.height())
    c.scroll->scrollBy(-(c.area.max.y - (shown.max.y - margin)) / units);
  else if (c.area.min.y < shown.min.y + margin)
    c.scroll->scrollBy((shown.min.y + margin - c.area.min.y) / units);
}

void UiFocusSystem::stepTabs(int steps) {
  for (TabRow* row : engine_.findAll<TabRow>()) {
    Button* next = row->tabAfter(steps);
    if (!next || !candidate(&next->object())) continue;
    const Button* now = row->tabAfter(0);
    if (now && focused_.get() == &now->object()) moveTo(*candidate(&next->object()));
    press(*next);
    return;
  }
}

// --- the ring ---

void UiFocusSystem::placeRing() {
  Object* target = focused_.get();
  const Button* b = target ? target->get<Button>() : nullptr;
  const bool show = ringShown_ && b && b->isActiveAndEnabled() && b->interactable;
  Object* ring = ring_.get();
  if (!show) {
    if (ring) ring->setActive(false);
    return;
  }
  const Rect area = visibleRect(*target);
  if (area.empty()) {
    if (ring) ring->setActive(false);
    return;
  }
  if (!ring) {
    ring = &engine_.createObject("FocusRing");
    ring->keepAcrossScenes();
    ring->add<Canvas>().sortOrder = kRingSortOrder;
    Object& shape = engine_.createObject("Ring", ring);
    shape.add<UiRect>();
    Image& img = shape.add<Image>();
    img.sprite = "rounded";
    img.color = {0, 0, 0, 0};
    img.outlineWidth = kRingWidth;
    ring_ = ring;
  }
  ring->setActive(true);
  Object* shape = ring->child(0);
  UiRect* r = shape ? shape->get<UiRect>() : nullptr;
  Image* img = shape ? shape->get<Image>() : nullptr;
  if (!r || !img) return;
  const glm::vec2 size = area.size() + glm::vec2(2 * kRingMargin);
  r->place({0, 0}, area.center(), size);
  img->outlineColor = ringColor;
  const Image* face = target->get<Image>();
  const float radius = face && face->sprite == "rounded" ? face->cornerRadius : face && face->sprite == "circle" ? size.x : 12.0f;
  img->cornerRadius = radius + kRingMargin;
}

}  // namespace kelvora
