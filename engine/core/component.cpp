/*
 * Turns a component's requests into calls on the engine and its scheduler, both reached through
 * the owning object, so the component must be attached first. Engine::destroy marks a component
 * destroyed and has the scheduler forget it; the methods that start work therefore refuse
 * destroyed components.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace kelvora {

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  // Taken before the flag changes, because the engine compares old and new state: on an inactive
  // object both are false and no hook runs.
  const bool wasLive = isActiveAndEnabled();
  enabled_ = on;
  engine().componentEnabledChanged(*this, wasLive);
}

// Turns false as soon as destruction is requested, although the component stays in memory until
// Engine::destroyPending.
bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && !object_->isDestroyed() && object_->activeInHierarchy();
}

void Component::callLater(std::string operation, double seconds) {
  callRepeating(std::move(operation), seconds, 0);
}

void Component::callRepeating(std::string operation, double seconds, double interval) {
  if (destroyed_) return;
  // Checked now, where the name is written; a call without a target stays pending and does nothing.
  Operations::check(className(), operation,
                    [&] { return "delayed call on " + object().path() + " (" + std::string(className()) + ")"; });
  // Looked up before `operation` is moved from, and kept so that firing needs no second lookup.
  const BoundOperation* bound = Operations::find(className(), operation);
  // Due times are absolute game time: 2.5 s asked for at 10 s is due at 12.5 s, and a time scale
  // of 0 holds it back.
  engine().scheduler().callLater(*this, std::move(operation), engine().time().gameTime() + seconds, interval,
                                 [this, bound] {
                                   if (bound) bound->call(*this, std::nullopt);
                                 });
}

void Component::callLater(std::string name, double seconds, std::function<void()> fn) {
  if (destroyed_) return;
  engine().scheduler().callLater(*this, std::move(name), engine().time().gameTime() + seconds, 0, std::move(fn));
}

void Component::cancelCall(std::string_view name) { engine().scheduler().cancelCall(*this, name); }
void Component::cancelAllCalls() { engine().scheduler().cancelAllCalls(*this); }
bool Component::isCallPending(std::string_view name) const { return engine().scheduler().isCallPending(*this, name); }

// Returns 0 when refused. `enabled_` is not tested, so a disabled component can still start a
// sequence.
uint64_t Component::startSequence(Sequence sequence, std::string name) {
  // A sequence needs a live owner on an active object; otherwise it never starts.
  if (destroyed_ || !object_ || object_->isDestroyed() || !object_->activeInHierarchy()) return 0;
  return engine().scheduler().start(*this, std::move(sequence), std::move(name), engine().time());
}

void Component::stopSequence(uint64_t sequenceId) { engine().scheduler().stop(sequenceId); }
void Component::stopSequence(std::string_view name) { engine().scheduler().stop(*this, name); }
void Component::stopAllSequences() { engine().scheduler().stopAll(*this); }

}  // namespace kelvora
