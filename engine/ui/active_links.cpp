/*
 * Copies each leader's own active flag to its follower, only where the two differ.
 */
#include "engine/ui/active_links.h"

namespace kelvora {

void ActiveLinks::apply() const {
  for (const auto& [follower, leader] : links_) {
    Object* f = follower.get();
    Object* l = leader.get();
    if (f && l && f->activeSelf() != l->activeSelf()) f->setActive(l->activeSelf());
  }
}

}  // namespace kelvora
