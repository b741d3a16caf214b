#pragma once
// Tweens: move, rotate, scale or drive a float over a duration, with easing, delay and loops.
//
//   Tween::moveLocal(obj, {0, 2, 0}, TweenDef{}.over(1).easing(Ease::OutBack));
//   Tween::rotateTo(piece, {60, 0, 180},
//                   TweenDef{}.over(0.3).easing(Ease::Linear).forever(LoopType::Incremental));
//
// Each tween lives on its target object (a Tweener component added on first use), so it dies
// with the object: a destroyed target's tweens end without being touched again, and their
// completion callbacks do not run. A tween starts counting from the frame after the one in
// which it was started; values are written in the late-frame phase (see tweener.h).
// Start reading at Tweener::onLateFrame.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/tween_playhead.h"

namespace kelvora {

class Engine;
class Object;

// A handle to one tween: the target's id and a serial unique on that target. A stale handle
// (finished, killed or its object destroyed) is simply not playing.
struct TweenId {
  uint64_t object = 0;
  uint32_t serial = 0;
  explicit operator bool() const { return serial != 0; }
  bool operator==(const TweenId&) const = default;
};

class Tween {
 public:
  // Local position (parent space) from its value when the tween starts.
  static TweenId moveLocal(Object& target, glm::vec3 to, TweenDef def = {});
  static TweenId moveLocal(Object& target, glm::vec3 from, glm::vec3 to, TweenDef def = {});
  // World position.
  static TweenId move(Object& target, glm::vec3 worldTo, TweenDef def = {});
  // Local rotation to Euler angles in degrees (x, then y, then z), by the shortest path.
  static TweenId rotateTo(Object& target, glm::vec3 eulerDegrees, TweenDef def = {});
  // Local rotation by `degrees` about a local axis (any angle, whole turns included).
  static TweenId rotateBy(Object& target, glm::vec3 axis, float degrees, TweenDef def = {});
  // Local scale.
  static TweenId scaleTo(Object& target, glm::vec3 to, TweenDef def = {});
  static TweenId scaleTo(Object& target, glm::vec3 from, glm::vec3 to, TweenDef def = {});
  // A float handed to `set` every frame; the tween lives and dies with `owner`.
  static TweenId value(Object& owner, float from, float to, std::function<void(float)> set, TweenDef def = {});

  // Ends a tween where it stands (or, with `complete`, at its end value with its callback).
  static void kill(Engine& engine, TweenId id, bool complete = false);
  // Ends every tween on `target`; returns how many were running.
  static int killAll(Object& target, bool complete = false);
  static bool isPlaying(Engine& engine, TweenId id);
  static int playingCount(const Object& target);
};

}  // namespace kelvora
