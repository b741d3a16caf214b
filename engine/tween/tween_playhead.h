#pragma once
// TweenPlayhead: the timing of one tween (delay, duration, loops, easing), without any value.
// Tweens (tweener.h) and the tween animation (tween_animation.h) advance one per frame and
// read `progress()` and `loop()` to compute what they write.
#include <functional>

#include "engine/tween/easing.h"

namespace kelvora {

enum class LoopType {
  Restart,      // every loop starts again from the start value
  Incremental,  // every loop adds the whole change again (a spin keeps spinning)
  Yoyo,         // odd loops play backwards
};

// How a tween runs. Durations are seconds of game time, or of real time with `realTime`.
// Set fields directly or chain: TweenDef{}.over(0.3).easing(Ease::Linear).forever(LoopType::Incremental).
struct TweenDef {
  double duration = 0.3;  // seconds per loop
  double delay = 0;       // seconds before the first loop
  Ease ease = Ease::OutQuad;
  int loops = 1;          // number of plays; -1 plays forever
  LoopType loopType = LoopType::Restart;
  bool realTime = false;  // count unscaled time: runs while the game's time scale is 0
  std::function<void()> onComplete;  // after the last loop (never for endless tweens)

  TweenDef& over(double seconds) { duration = seconds; return *this; }
  TweenDef& after(double seconds) { delay = seconds; return *this; }
  TweenDef& easing(Ease curve) { ease = curve; return *this; }
  TweenDef& repeat(int plays, LoopType type = LoopType::Restart) { loops = plays; loopType = type; return *this; }
  TweenDef& forever(LoopType type = LoopType::Restart) { return repeat(-1, type); }
  TweenDef& inRealTime(bool on = true) { realTime = on; return *this; }
  TweenDef& then(std::function<void()> done) { onComplete = std::move(done); return *this; }
};

class TweenPlayhead {
 public:
  TweenPlayhead() = default;
  explicit TweenPlayhead(const TweenDef& def) { reset(def); }
  // Back to the start of the delay.
  void reset(const TweenDef& def);
  // Advances by `seconds`, carrying time over loop boundaries.
  void advance(double seconds);
  // Jumps to the end of the last loop (of the current loop for an endless tween).
  void skipToEnd();

  bool started() const { return started_; }    // the delay is over
  bool finished() const { return finished_; }  // the last loop has ended
  int loop() const { return loop_; }           // index of the current loop
  // Eased fraction of the current loop (reversed on the odd loops of a yoyo).
  float progress() const;
  // progress() plus the completed loops of an incremental tween: the multiple of the change.
  float amount() const;

 private:
  double duration_ = 0;
  double delayLeft_ = 0;
  double elapsed_ = 0;  // seconds into the current loop
  Ease ease_ = Ease::Linear;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  int loop_ = 0;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace kelvora
