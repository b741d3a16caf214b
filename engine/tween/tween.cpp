/*
 * Starts, stops and queries tweens through the Tweener component of the object they belong to.
 * Each starting call packs its arguments into a Motion, and startOn hands that to the object's
 * Tweener, adding one if needed. The returned TweenId pairs the object's id with the Tweener's
 * serial, so later calls look the object up again instead of keeping a pointer to it.
 */
#include "engine/tween/tween.h"

#include "engine/core/engine.h"
#include "engine/tween/tweener.h"

namespace kelvora {
namespace {

Tweener::Motion motion(Tweener::Channel channel) {
  Tweener::Motion s;
  s.channel = channel;
  return s;
}

Tweener::Motion fromTo(Tweener::Channel channel, glm::vec3 from, glm::vec3 to) {
  Tweener::Motion s = motion(channel);
  s.hasFrom = true;
  s.from = from;
  s.to = to;
  return s;
}

// Leaves hasFrom as Motion sets it by default; only fromTo supplies a start value.
Tweener::Motion towards(Tweener::Channel channel, glm::vec3 to) {
  Tweener::Motion s = motion(channel);
  s.to = to;
  return s;
}

// A destroyed target gets no Tweener and yields a default TweenId. Otherwise the first tween adds
// the component and later ones share it.
TweenId startOn(Object& target, Tweener::Motion motion, TweenDef def) {
  if (target.isDestroyed()) return {};
  Tweener* runner = target.get<Tweener>();
  if (!runner) runner = &target.add<Tweener>();
  return {target.id(), runner->start(std::move(motion), std::move(def))};
}

// Null when the id is empty, the object is gone or destroyed, or it has no Tweener; kill then does
// nothing and isPlaying answers false.
Tweener* runnerOf(Engine& engine, TweenId id) {
  if (!id) return nullptr;
  Object* o = engine.findObjectById(id.object);
  return o && !o->isDestroyed() ? o->get<Tweener>() : nullptr;
}

}  // namespace

TweenId Tween::moveLocal(Object& target, glm::vec3 to, TweenDef def) {
  return startOn(target, towards(Tweener::Channel::LocalPosition, to), std::move(def));
}

TweenId Tween::moveLocal(Object& target, glm::vec3 from, glm::vec3 to, TweenDef def) {
  return startOn(target, fromTo(Tweener::Channel::LocalPosition, from, to),
                 std::move(def));
}

TweenId Tween::move(Object& target, glm::vec3 worldTo, TweenDef def) {
  return startOn(target, towards(Tweener::Channel::WorldPosition, worldTo), std::move(def));
}

TweenId Tween::rotateTo(Object& target, glm::vec3 eulerDegrees, TweenDef def) {
  return startOn(target, towards(Tweener::Channel::RotationTo, eulerDegrees), std::move(def));
}

TweenId Tween::rotateBy(Object& target, glm::vec3 axis, float degrees, TweenDef def) {
  Tweener::Motion s = motion(Tweener::Channel::RotationBy);
  s.axis = axis;
  s.degrees = degrees;
  return startOn(target, std::move(s), std::move(def));
}

TweenId Tween::scaleTo(Object& target, glm::vec3 to, TweenDef def) {
  return startOn(target, towards(Tweener::Channel::Scale, to), std::move(def));
}

TweenId Tween::scaleTo(Object& target, glm::vec3 from, glm::vec3 to, TweenDef def) {
  return startOn(target, fromTo(Tweener::Channel::Scale, from, to),
                 std::move(def));
}

TweenId Tween::value(Object& owner, float from, float to, std::function<void(float)> set, TweenDef def) {
  // A plain number travels in x, with y and z held at 0 at both ends.
  Tweener::Motion s = fromTo(Tweener::Channel::Value, {from, 0, 0}, {to, 0, 0});
  s.set = std::move(set);
  return startOn(owner, std::move(s), std::move(def));
}

void Tween::kill(Engine& engine, TweenId id, bool complete) {
  if (Tweener* t = runnerOf(engine, id)) t->kill(id.serial, complete);
}

// Never adds a Tweener: a target without one simply counts 0 tweens.
int Tween::killAll(Object& target, bool complete) {
  Tweener* t = target.get<Tweener>();
  return t ? t->killAll(complete) : 0;
}

bool Tween::isPlaying(Engine& engine, TweenId id) {
  Tweener* t = runnerOf(engine, id);
  return t && t->isPlaying(id.serial);
}

int Tween::playingCount(const Object& target) {
  const Tweener* t = target.get<Tweener>();
  return t ? t->playingCount() : 0;
}

}  // namespace kelvora
