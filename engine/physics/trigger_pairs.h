#pragma once
// TriggerPairs: which (trigger, other) collider pairs overlap after each physics step, and the
// entered/left events that come from comparing with the step before. Pairs and events are
// ordered by the creation order of the trigger collider, then of the other one, so delivery
// does not depend on Bullet's internal order. Storage is reused: a step that finds the same
// number of pairs as before allocates nothing.
#include <cstdint>
#include <vector>

namespace kelvora {

class Collider;

struct TriggerPair {
  uint64_t triggerId = 0;  // component ids grow with creation order
  uint64_t otherId = 0;
  Collider* trigger = nullptr;
  Collider* other = nullptr;
  friend bool operator<(const TriggerPair& a, const TriggerPair& b) {
    return a.triggerId != b.triggerId ? a.triggerId < b.triggerId : a.otherId < b.otherId;
  }
  friend bool operator==(const TriggerPair& a, const TriggerPair& b) {
    return a.triggerId == b.triggerId && a.otherId == b.otherId;
  }
};

struct TriggerEvent {
  Collider* trigger;
  Collider* other;
  bool entered;  // false: left
};

class TriggerPairs {
 public:
  TriggerPairs();

  // Starts gathering the pairs of a new step.
  void begin() { found_.clear(); }
  // One overlapping pair, in either order; `a` or `b` is a trigger (when both are, the older
  // one counts as the trigger).
  void add(Collider& a, Collider& b);
  // Makes the gathered pairs current and returns the events, in order. The events stay valid
  // until the next call.
  const std::vector<TriggerEvent>& finish();
  // Drops every current pair with `c`, without events (it is leaving the world).
  void forget(const Collider& c);

  const std::vector<TriggerPair>& current() const { return current_; }
  bool overlapping(const Collider& a, const Collider& b) const;

 private:
  std::vector<TriggerPair> current_;  // sorted
  std::vector<TriggerPair> found_;    // this step's, sorted in finish()
  std::vector<TriggerEvent> events_;
};

}  // namespace kelvora
