/*
 * Gathers the overlaps of one step and merges them, once sorted, with the pairs of the step
 * before; a pair found on one side only becomes an event. Each step calls begin, add for every
 * overlap, then finish, which swaps the two lists so that their storage is reused.
 */
#include "engine/physics/trigger_pairs.h"

#include <algorithm>

#include "engine/physics/collider.h"

namespace kelvora {

namespace {

TriggerPair makePair(Collider& a, Collider& b) {
  Collider* trigger = &a;
  Collider* other = &b;
  // For ids 7 and 3, both triggers, add(7, 3) and add(3, 7) both make 3 the trigger, so finish can
  // drop the repeat.
  if (!a.isTrigger() || (b.isTrigger() && b.id() < a.id())) std::swap(trigger, other);
  return {trigger->id(), other->id(), trigger, other};
}

}  // namespace

TriggerPairs::TriggerPairs() {
  current_.reserve(64);
  found_.reserve(64);
  events_.reserve(64);
}

void TriggerPairs::add(Collider& a, Collider& b) { found_.push_back(makePair(a, b)); }

const std::vector<TriggerEvent>& TriggerPairs::finish() {
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());

  // Merge the two sorted lists: pairs only in the old list were left, only in the new entered.
  events_.clear();
  auto o = current_.begin();
  auto n = found_.begin();
  while (o != current_.end() || n != found_.end()) {
    if (n == found_.end() || (o != current_.end() && *o < *n)) {
      events_.push_back({o->trigger, o->other, false});
      ++o;
    } else if (o == current_.end() || *n < *o) {
      events_.push_back({n->trigger, n->other, true});
      ++n;
    } else {
      ++o;
      ++n;
    }
  }
  current_.swap(found_);
  return events_;
}

// Left events take their pointers from current_, so a destroyed collider still listed there would
// be handed out dangling.
void TriggerPairs::forget(const Collider& c) {
  const uint64_t id = c.id();
  std::erase_if(current_, [id](const TriggerPair& p) { return p.triggerId == id || p.otherId == id; });
}

bool TriggerPairs::overlapping(const Collider& a, const Collider& b) const {
  for (const TriggerPair& p : current_)
    if ((p.triggerId == a.id() && p.otherId == b.id()) || (p.triggerId == b.id() && p.otherId == a.id()))
      return true;
  return false;
}

}  // namespace kelvora
