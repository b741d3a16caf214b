/*
 * Runs an object's tweens in reusable slots. start() fills a slot, begin() captures the start
 * values once the delay is over, and onLateFrame() advances each playhead and lets apply() write
 * the value. finish() frees the slot and runs the callback, whether the tween ended by itself or
 * through a completing kill().
 */
#include "engine/tween/tweener.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

namespace kelvora {

uint32_t Tweener::start(Motion motion, TweenDef def) {
  size_t index = slots_.size();
  // The first free slot is taken before the vector grows.
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].serial == 0) {
      index = i;
      break;
    }
  if (index == slots_.size()) slots_.emplace_back();
  Slot& s = slots_[index];
  s.serial = nextSerial_++;
  // On wrap-around 0 is skipped, because it marks a free slot.
  if (nextSerial_ == 0) nextSerial_ = 1;
  s.startFrame = engine().time().frameCount();
  s.begun = false;
  s.motion = std::move(motion);
  s.head.reset(def);
  s.realTime = def.realTime;
  s.onComplete = std::move(def.onComplete);
  // Without a delay the start value shows at once, so a pop-in never flashes at full size.
  if (def.delay <= 0) {
    begin(s);
    apply(s);
  }
  return s.serial;
}

// For a delayed tween this runs when the delay ends, so a missing start value is read then and not
// at start().
void Tweener::begin(Slot& s) {
  s.begun = true;
  Object& o = object();
  Motion& p = s.motion;
  switch (p.channel) {
    case Channel::LocalPosition:
      if (!p.hasFrom) p.from = o.localPosition();
      break;
    case Channel::WorldPosition:
      if (!p.hasFrom) p.from = o.position();
      break;
    case Channel::Scale:
      if (!p.hasFrom) p.from = o.localScale();
      break;
    case Channel::RotationTo: {
      s.qFrom = o.localRotation();
      // The change as one turn about one axis, at most half a turn: the shortest path.
      glm::quat delta = glm::quat(glm::radians(p.to)) * glm::inverse(s.qFrom);
      // q and -q are the same rotation, and a non-negative w picks the one of at most 180 degrees:
      // a 270 degree turn becomes 90 the other way.
      if (delta.w < 0) delta = -delta;
      s.qTo = glm::normalize(delta);
      s.turn = glm::angle(s.qTo);
      // A tiny turn has no dependable axis, so z stands in.
      s.turnAxis = s.turn > 1e-6f ? glm::axis(s.qTo) : glm::vec3(0, 0, 1);
      break;
    }
    case Channel::RotationBy:
      s.qFrom = o.localRotation();
      if (glm::length(p.axis) < 1e-6f) p.axis = {0, 0, 1};
      p.axis = glm::normalize(p.axis);
      break;
    case Channel::Value:
      break;
  }
}

void Tweener::apply(Slot& s) {
  Object& o = object();
  const Motion& p = s.motion;
  const float a = s.head.amount();
  switch (p.channel) {
    case Channel::LocalPosition: o.setLocalPosition(p.from + (p.to - p.from) * a); break;
    case Channel::WorldPosition: o.setPosition(p.from + (p.to - p.from) * a); break;
    case Channel::Scale: o.setLocalScale(p.from + (p.to - p.from) * a); break;
    case Channel::RotationTo: {
      // The turn goes on the left because begin() measured it in parent space; RotationBy
      // multiplies on the right, about a local axis.
      o.setLocalRotation(glm::normalize(glm::angleAxis(s.turn * a, s.turnAxis) * s.qFrom));
      break;
    }
    case Channel::RotationBy:
      o.setLocalRotation(glm::normalize(s.qFrom * glm::angleAxis(glm::radians(p.degrees * a), p.axis)));
      break;
    case Channel::Value:
      if (p.set) p.set(p.from.x + (p.to.x - p.from.x) * a);
      break;
  }
}

void Tweener::onLateFrame() {
  const Time& time = engine().time();
  const long long frame = time.frameCount();
  // Slots started during this pass (by a callback) wait for the next frame.
  const size_t count = slots_.size();
  for (size_t i = 0; i < count; ++i) {
    Slot& s = slots_[i];
    if (s.serial == 0 || s.startFrame == frame) continue;
    s.head.advance(s.realTime ? time.unscaledDeltaTime() : time.deltaTime());
    if (!s.head.started()) continue;
    if (!s.begun) begin(s);
    apply(s);
    if (s.head.finished()) {
      // Called after apply(), so the callback sees the end value already written.
      finish(i, true);
      if (isDestroyed() || object().isDestroyed()) return;  // the callback destroyed us
    }
  }
}

void Tweener::finish(size_t index, bool runCallback) {
  Slot& s = slots_[index];
  // Moved out first because the callback may start a tween that reuses this slot and overwrites
  // its onComplete.
  std::function<void()> done = std::move(s.onComplete);
  s.onComplete = nullptr;
  s.motion.set = nullptr;
  // Freed before the callback, so isPlaying() is already false for this tween inside it.
  s.serial = 0;
  // `s` may move if the callback starts a tween here: nothing below touches it.
  if (runCallback && done) done();
}

bool Tweener::kill(uint32_t serial, bool complete) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.serial != serial || serial == 0) continue;
    if (complete) {
      // A tween killed during its delay has no start values or turn yet, and apply() needs them.
      if (!s.begun) begin(s);
      // The end is that of the last loop: a yoyo of two loops lands back on its start value.
      s.head.skipToEnd();
      apply(s);
    }
    finish(i, complete);
    return true;
  }
  return false;
}

int Tweener::killAll(bool complete) {
  int n = 0;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].serial != 0 && kill(slots_[i].serial, complete)) ++n;
  return n;
}

bool Tweener::isPlaying(uint32_t serial) const {
  if (serial == 0) return false;
  for (const Slot& s : slots_)
    if (s.serial == serial) return true;
  return false;
}

int Tweener::playingCount() const {
  int n = 0;
  // Tweens still in their delay count too.
  for (const Slot& s : slots_) n += s.serial != 0;
  return n;
}

}  // namespace kelvora
