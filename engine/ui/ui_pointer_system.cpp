/*
 * Turns one pointer sample a frame into calls on buttons, sliders and scroll views. afterInput
 * takes the sample from the injected queue first, then the first touch, then the mouse, and passes
 * it to handle. A Down runs hitTest and stores the target; later samples go to that target
 * wherever the pointer is, until release clears it. Targets are kept as ObjectRef and looked up
 * again for each sample, with a null check. The wheel takes its own path through scrollWheel,
 * using the same hitTest.
 */
#include "engine/ui/ui_pointer_system.h"

#include <string>

#include "engine/platform/driver_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

UiPointerSystem::UiPointerSystem(Engine& engine) : engine_(engine) {
  engine_.addSystem(this);
  engine_.provide<UiPointerSystem>(this);
}

UiPointerSystem::~UiPointerSystem() {
  engine_.removeSystem(this);
  if (engine_.service<UiPointerSystem>() == this) engine_.provide<UiPointerSystem>(nullptr);
}

void UiPointerSystem::inject(glm::vec2 position, TouchPhase phase) { injected_.emplace_back(position, phase); }

void UiPointerSystem::injectWheel(glm::vec2 position, glm::vec2 notches) { wheels_.emplace_back(position, notches); }

void UiPointerSystem::applyInjected(InputState& in) {
  // Copied rather than bound by reference, because pop_front destroys the front element and both
  // values are used after it.
  const auto [p, phase] = injected_.front();
  injected_.pop_front();
  in.feedFirstTouch(p, phase);
  const bool down = phase == TouchPhase::Began;
  const bool up = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
  in.setMouse(p, down, !up, up);
}

void UiPointerSystem::afterInput(Engine& engine) {
  InputState& in = engine.input();
  std::optional<std::pair<Phase, glm::vec2>> sample;
  auto fromTouch = [](const Touch& t) {
    switch (t.phase) {
      case TouchPhase::Began: return Phase::Down;
      case TouchPhase::Ended: return Phase::Up;
      case TouchPhase::Canceled: return Phase::Cancel;
      default: return Phase::Move;
    }
  };
  if (!injected_.empty()) {
    // The queued sample is the pointer of this frame, whatever else the input holds.
    const glm::vec2 p = injected_.front().first;
    const Phase phase = fromTouch(Touch{0, p, {}, injected_.front().second});
    applyInjected(in);
    sample = {phase, p};
  } else if (in.touchCount() > 0) {
    sample = {fromTouch(in.touch(0)), in.touch(0).position};
  } else if (in.mouseWentDown()) {
    sample = {Phase::Down, in.mousePosition()};
  } else if (in.mouseWentUp()) {
    sample = {Phase::Up, in.mousePosition()};
  } else if (in.mouseHeld()) {
    sample = {Phase::Move, in.mousePosition()};
  }
  scrollWheel(in);
  // A frame with no pointer sample leaves a press as it is.
  if (!sample) {
    if (active_) in.setPointerOverUi(true);
    return;
  }
  // The flag is set between the two handle calls because a Down can make active_ true, while an Up
  // or Cancel makes it false. This way the frame of the press and the frame of its release both
  // report the pointer over the UI.
  if (sample->first == Phase::Down) handle(Phase::Down, sample->second);
  if (active_) in.setPointerOverUi(true);
  if (sample->first != Phase::Down) handle(sample->first, sample->second);
}

void UiPointerSystem::scrollWheel(InputState& in) {
  if (!wheels_.empty()) {
    in.setMousePosition(wheels_.front().first);
    in.addWheel(wheels_.front().second);
    wheels_.pop_front();
  }
  const glm::vec2 notches = in.wheel();
  if (notches.y == 0.0f) return;
  // The list under the pointer, unless something on top of it (a modal backdrop) takes presses.
  const std::optional<Hit> hit = hitTest(in.mousePosition());
  if (!hit) return;
  // A button inside a list still scrolls that list, through element.scroll. A list being dragged
  // ignores the wheel, so the two don't move it at once.
  ScrollView* sv = hit->scrollView ? hit->scrollView : hit->element.scroll;
  if (sv && !sv->dragging()) sv->scrollWheel(notches.y);
}

std::optional<UiPointerSystem::Hit> UiPointerSystem::hitTest(glm::vec2 p) const {
  std::vector<UiElement> elements;
  const std::vector<Canvas*> canvases = canvasesInDrawOrder(engine_);
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    elements.clear();
    collectUiElements(**c, elements);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (!e->area.contains(p) || !e->clip.contains(p)) continue;
      Object& o = *e->object;
      Hit hit{*e};
      // A disabled or non-interactable button falls through to the later tests, so a blocking
      // image on the same object still takes the press, as a hit with no button, slider or scroll
      // view set. An object that passes none of the tests is skipped and the search goes on
      // beneath it.
      if (Button* b = o.get<Button>(); b && b->isActiveAndEnabled() && b->interactable) hit.button = b;
      else if (Slider* s = o.get<Slider>(); s && s->isActiveAndEnabled() && s->interactable) hit.slider = s;
      else if (ScrollView* sv = o.get<ScrollView>(); sv && sv->isActiveAndEnabled()) hit.scrollView = sv;
      else if (Image* img = o.get<Image>(); !(img && img->isActiveAndEnabled() && img->blocksPointer)) continue;
      return hit;
    }
  }
  return std::nullopt;
}

bool UiPointerSystem::inside(glm::vec2 p) const {
  Object* o = target_.get();
  if (!o || !o->activeInHierarchy()) return false;
  UiRect* r = o->get<UiRect>();
  if (!r || !r->layoutRect().contains(p)) return false;
  // The layout rect isn't clipped by enclosing lists, so each one is tested too: a point on a part
  // of the button scrolled out of its list counts as outside.
  for (Object* a = o->parent(); a; a = a->parent())
    if (a->get<ScrollView>())
      if (UiRect* ar = a->get<UiRect>(); ar && !ar->layoutRect().contains(p)) return false;
  return true;
}

namespace {

// With an area from x = 100 to 300, a press at 150 gives 50 / 200 = 0.25. A point beside the area
// gives a value below 0 or above 1, which is passed on as it is. The width test prevents a
// division by zero.
void slideTo(Slider& s, const Object& o, glm::vec2 p) {
  if (UiRect* r = o.get<UiRect>()) {
    const Rect area = r->layoutRect();
    if (area.width() > 0) s.setNormalizedValue((p.x - area.min.x) / area.width());
  }
}

}  // namespace

void UiPointerSystem::handle(Phase phase, glm::vec2 p) {
  if (phase == Phase::Down) {
    release();  // a press that never saw its release
    const std::optional<Hit> hit = hitTest(p);
    if (!hit) return;
    // A press on a list in motion catches it.
    if (ScrollView* moving = hit->scrollView ? hit->scrollView : hit->element.scroll) moving->stop();
    // A hit on a plain blocking image also sets this, though none of the branches below runs: the
    // press then counts as over the UI and reaches no element underneath.
    active_ = true;
    target_ = hit->element.object;
    start_ = p;
    if (hit->button) {
      hit->button->pointerDown(true);
      scroll_ = hit->element.scroll ? &hit->element.scroll->object() : nullptr;
    } else if (hit->slider) {
      slideTo(*hit->slider, *hit->element.object, p);
    } else if (hit->scrollView) {
      scroll_ = hit->element.object;
      hit->scrollView->beginDrag(p);
      dragging_ = true;
    }
    return;
  }
  if (!active_) return;
  Object* o = target_.get();
  Button* button = o ? o->get<Button>() : nullptr;
  Slider* slider = o ? o->get<Slider>() : nullptr;
  ScrollView* sv = scroll_ ? scroll_->get<ScrollView>() : nullptr;
  if (phase == Phase::Move) {
    if (dragging_) {
      if (sv) sv->drag(p);
    } else if (button) {
      if (sv && glm::distance(p, start_) > kDragThreshold) {
        button->pointerCancel();
        // The drag begins at the original press point, so the list also gets the distance covered
        // before the threshold: a press at y = 100 that reaches 115 has moved 15, more than 12,
        // and both points go to the list.
        sv->beginDrag(start_);
        sv->drag(p);
        dragging_ = true;
      } else {
        button->pointerMove(inside(p));
      }
    } else if (slider && slider->interactable) {
      slideTo(*slider, *o, p);
    }
    return;
  }
  if (phase == Phase::Up && dragging_ && sv) sv->drag(p);  // the release point is the drag's last sample
  if (phase == Phase::Up && !dragging_) {
    if (button) button->pointerUp(inside(p));
    if (slider && slider->interactable) slideTo(*slider, *o, p);
  }
  release();
}

// Has to work with nothing pressed, since each Down and each scene load calls it; empty refs then
// skip both calls. After an undragged Up, a button still there gets this pointerCancel following
// its pointerUp.
void UiPointerSystem::release() {
  if (Object* o = target_.get())
    if (Button* b = o->get<Button>()) b->pointerCancel();
  if (Object* s = scroll_.get())
    if (ScrollView* sv = s->get<ScrollView>()) sv->endDrag();
  active_ = false;
  dragging_ = false;
  target_ = {};
  scroll_ = {};
}

void installUiDriverSteps(DriverScript& driver, Engine& engine) {
  driver.addStepHandler("click", [&driver, &engine](const nlohmann::json& value) {
    const std::string path = value.get<std::string>();
    Object* o = engine.find(path);
    if (!o) throw ScriptError("click " + path + ": no such object");
    if (!o->get<Button>()) throw ScriptError("click " + path + ": the object has no Button");
    UiRect* r = o->get<UiRect>();
    if (!r) throw ScriptError("click " + path + ": the button has no UiRect");
    UiPointerSystem* ui = engine.service<UiPointerSystem>();
    if (!ui) throw ScriptError("click " + path + ": this run has no UI pointer system");
    const glm::vec2 centre = r->layoutRect().center();
    ui->inject(centre, TouchPhase::Began);
    ui->inject(centre, TouchPhase::Ended);
    // Two frames, because afterInput takes one injected sample a frame: with the queue empty
    // beforehand, the first presses and the second releases.
    driver.runFrame();
    driver.runFrame();
  });
  driver.addStepHandler("wheel", [&driver, &engine](const nlohmann::json& value) {
    UiPointerSystem* ui = engine.service<UiPointerSystem>();
    if (!ui) throw ScriptError("wheel: this run has no UI pointer system");
    ui->injectWheel({value["x"].get<float>(), value["y"].get<float>()},
                    {value.value("dx", 0.0f), value["dy"].get<float>()});
    driver.runFrame();
  });
}

}  // namespace kelvora
