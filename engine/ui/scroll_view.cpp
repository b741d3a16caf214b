/*
 * Keeps a normalised position and turns it into pixels when needed, so content that changes height
 * keeps its relative place. Drags, wheel steps and flings move that position through setOffset,
 * and layout then writes the offset plus any overscroll to the content's UiRect. A drag also fills
 * a ring of timed samples from which endDrag takes the release speed. From there onLateFrame
 * advances the fling and the spring-back, leaving both alone while a drag lasts.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {

namespace {

constexpr float kStopSpeed = 8.0f;      // px/s under which a fling has ended
constexpr float kSpringRate = 16.0f;    // per second: how fast an overscroll springs back
constexpr float kRubberReach = 160.0f;  // px an endless pull would approach

// How far the content shows past an end when the pointer pulls `excess` pixels past it.
float rubber(float excess) {
  const float a = std::abs(excess);
  // A pull of 400 px shows 160 * 400 / (400 + 400) = 80 px; copysign puts the direction back.
  return std::copysign(kRubberReach * a / (a + 2.5f * kRubberReach), excess);
}

}  // namespace

void ScrollView::setContent(UiRect& content) {
  content.anchorMin = {0.0f, 1.0f};
  content.anchorMax = {1.0f, 1.0f};
  content.pivot = {0.5f, 1.0f};
  content.size.x = 0.0f;
  content.offset = {0.0f, 0.0f};
  content_ = &content.object();
  layout();
}

UiRect* ScrollView::content() const {
  Object* o = content_.get();
  return o ? o->get<UiRect>() : nullptr;
}

float ScrollView::contentHeight() const {
  UiRect* c = content();
  if (!c) return 0.0f;
  if (!fitToEntries) return c->size.y;
  const Rect rest = UiRect::childFrameOf(c->object()).rect;
  // Starting from the top edge makes a list with no shown entries measure endPadding alone.
  float bottom = rest.max.y;
  for (Object* child : c->object().children())
    if (child->activeSelf())
      if (UiRect* r = child->get<UiRect>()) bottom = std::min(bottom, r->restRect(rest).min.y);
  return rest.max.y - bottom + endPadding;
}

float ScrollView::viewportHeight() const {
  UiRect* r = object().get<UiRect>();
  return r ? r->localRect().height() : 0.0f;
}

float ScrollView::scrollRange() const { return std::max(0.0f, contentHeight() - viewportHeight()); }

float ScrollView::offset() const { return (1.0f - position_) * scrollRange(); }

void ScrollView::setOffset(float offset) {
  const float range = scrollRange();
  // A range of 400 and an offset of 100 give 0.75. With nothing to scroll the position returns to
  // 1, which also avoids dividing by zero.
  position_ = range > 0.0f ? 1.0f - std::clamp(offset, 0.0f, range) / range : 1.0f;
}

void ScrollView::setVerticalPosition(float position) {
  position_ = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
  velocity_ = overscroll_ = 0.0f;
  layout();
}

void ScrollView::layout() const {
  if (UiRect* c = content()) c->offset.y = offset() + overscroll_;
}

double ScrollView::now() const { return engine().time().realTime(); }

void ScrollView::addSample(float y) {
  // The count runs on past the ring's size; the remainder picks the slot, so the newest sample
  // replaces the oldest once the ring is full.
  samples_[sampleCount_ % samples_.size()] = {now(), y};
  ++sampleCount_;
}

void ScrollView::beginDrag(glm::vec2 pointer) {
  dragging_ = true;
  velocity_ = 0.0f;
  dragStartY_ = pointer.y;
  // A pull past an end that is still springing back is taken up where it is.
  dragStartOffset_ = offset() + overscroll_;
  sampleCount_ = 0;
  addSample(pointer.y);
}

void ScrollView::drag(glm::vec2 pointer) {
  if (!dragging_) return;
  addSample(pointer.y);
  const float range = scrollRange();
  if (range <= 0.0f) return;
  // Dragging up pushes the content up, towards its bottom end.
  const float wanted = dragStartOffset_ + (pointer.y - dragStartY_);
  const float clamped = std::clamp(wanted, 0.0f, range);
  setOffset(clamped);
  overscroll_ = elastic ? rubber(wanted - clamped) : 0.0f;
  layout();
}

void ScrollView::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  velocity_ = 0.0f;
  if (sampleCount_ == 0 || scrollRange() <= 0.0f) return;
  // The oldest sample inside the window against where the pointer is now.
  const double t = now();
  const size_t n = std::min(sampleCount_, samples_.size());
  const Sample& last = samples_[(sampleCount_ - 1) % samples_.size()];
  const Sample* first = &last;
  // Walks back from the newest sample, at most once round the ring, and stops at the first one
  // older than the window.
  for (size_t k = 1; k < n; ++k) {
    const Sample& s = samples_[(sampleCount_ - 1 - k) % samples_.size()];
    if (s.time < t - kVelocityWindow - 1e-9) break;
    first = &s;
  }
  // Measured up to now, not to the last sample, so a pause before letting go lowers the speed: 30
  // px in 0.05 s followed by 0.05 s at rest gives 300 px/s.
  const double span = t - first->time;
  if (span <= 0.0) return;
  velocity_ = static_cast<float>((last.y - first->y) / span);
  if (std::abs(velocity_) < kStopSpeed) velocity_ = 0.0f;
}

void ScrollView::stop() { velocity_ = 0.0f; }

void ScrollView::scrollBy(float pixels) {
  velocity_ = 0.0f;
  setOffset(offset() + pixels);
  layout();
}

void ScrollView::scrollWheel(float notches) { scrollBy(-notches * wheelStep); }

void ScrollView::onLateFrame() {
  if (!dragging_ && moving()) {
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime());
    if (velocity_ != 0.0f) {
      const float range = scrollRange();
      const float wanted = offset() + velocity_ * dt;
      setOffset(wanted);
      velocity_ *= std::exp(-inertiaDecay * dt);
      // Tests the unclamped target, since setOffset has already cut the stored position back to
      // the end and would hide that the fling ran into it.
      if (wanted <= 0.0f || wanted >= range || std::abs(velocity_) < kStopSpeed) velocity_ = 0.0f;
    }
    overscroll_ *= std::exp(-kSpringRate * dt);
    // Exponential decay only approaches zero, so the last half pixel is dropped to let moving()
    // turn false.
    if (std::abs(overscroll_) < 0.5f) overscroll_ = 0.0f;
  }
  layout();
}

void ScrollView::onDisable() {
  dragging_ = false;
  velocity_ = overscroll_ = 0.0f;
}

void ScrollView::dumpState(nlohmann::json& out) const { out["scroll"] = position_; }

}  // namespace kelvora
