/*
 * Turns frame times into a place within a tween: the delay is used up first, then time is folded
 * into loops, which progress() and amount() read.
 */
#include "engine/tween/tween_playhead.h"

#include <cmath>

namespace kelvora {

void TweenPlayhead::reset(const TweenDef& def) {
  duration_ = def.duration > 0 ? def.duration : 0;
  delayLeft_ = def.delay > 0 ? def.delay : 0;
  elapsed_ = 0;
  ease_ = def.ease;
  loops_ = def.loops < 0 ? -1 : (def.loops == 0 ? 1 : def.loops);
  loopType_ = def.loopType;
  loop_ = 0;
  started_ = false;
  finished_ = false;
}

void TweenPlayhead::advance(double seconds) {
  // Written as a negation so that NaN is rejected along with negative steps.
  if (finished_ || !(seconds >= 0)) return;
  if (!started_) {
    delayLeft_ -= seconds;
    if (delayLeft_ > 0) return;
    // Time beyond the delay carries over: 0.1 s left and a 0.25 s step start the loop at 0.15 s.
    seconds = -delayLeft_;
    delayLeft_ = 0;
    started_ = true;
  }
  if (duration_ <= 0) {
    // Nothing to interpolate: land on the end at once, even for an endless tween.
    finished_ = true;
    if (loops_ > 0) loop_ = loops_ - 1;
    elapsed_ = 0;
    return;
  }
  elapsed_ += seconds;
  if (elapsed_ < duration_) return;
  // A long step can cross several loops: 0.75 s at 0.3 s per loop gives 2, with 0.15 s left.
  const double whole = std::floor(elapsed_ / duration_);
  if (loops_ > 0 && loop_ + whole >= loops_) {
    loop_ = loops_ - 1;
    elapsed_ = duration_;
    finished_ = true;
    return;
  }
  loop_ += static_cast<int>(whole);
  elapsed_ -= whole * duration_;
}

void TweenPlayhead::skipToEnd() {
  started_ = true;
  finished_ = true;
  delayLeft_ = 0;
  elapsed_ = duration_;
  if (loops_ > 0) loop_ = loops_ - 1;
}

float TweenPlayhead::progress() const {
  float t = duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1.0f;
  if (!started_) t = 0;
  if (loopType_ == LoopType::Yoyo && (loop_ % 2) == 1) t = 1 - t;
  return ease(ease_, t);
}

float TweenPlayhead::amount() const {
  return progress() + (loopType_ == LoopType::Incremental ? static_cast<float>(loop_) : 0.0f);
}

}  // namespace kelvora
