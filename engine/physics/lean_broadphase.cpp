#include "engine/physics/lean_broadphase.h"

namespace kelvora {

LeanBroadphase::LeanBroadphase() { stack_.reserve(256); }

void LeanBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*) {
  btDbvtProxy& proxy = *static_cast<btDbvtProxy*>(base);
  ATTRIBUTE_ALIGNED16(btDbvtVolume) box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool changed = false;  // the leaf's volume changed, so it may meet new leaves
  if (proxy.stage == STAGECOUNT) {
    // Resting in the fixed tree until now: back into the dynamic one.
    m_sets[FIXED_SET].remove(proxy.leaf);
    proxy.leaf = m_sets[DYNAMIC_SET].insert(box, &proxy);
    changed = true;
  } else {
    ++m_updates_call;
    if (Intersect(proxy.leaf->volume, box)) {
      // Still overlapping its leaf: the leaf is refitted only when the box leaves it, grown by
      // the margin and by the predicted motion (none unless m_prediction is set).
      const btVector3 delta = aabbMin - proxy.m_aabbMin;
      btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * m_prediction);
      for (int axis = 0; axis < 3; ++axis)
        if (delta[axis] < 0) velocity[axis] = -velocity[axis];
      if (m_sets[DYNAMIC_SET].update(proxy.leaf, box, velocity, gDbvtMargin)) {
        ++m_updates_done;
        changed = true;
      }
    } else {
      // Jumped clear of its leaf: refitted to the box exactly.
      m_sets[DYNAMIC_SET].update(proxy.leaf, box);
      ++m_updates_done;
      changed = true;
    }
  }
  unlink(proxy);
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  proxy.stage = m_stageCurrent;
  link(proxy);
  if (!changed) return;
  m_needcleanup = true;
  if (m_deferedcollide) return;
  meetTree(m_sets[FIXED_SET], proxy);
  meetTree(m_sets[DYNAMIC_SET], proxy);
}

void LeanBroadphase::meetTree(const btDbvt& tree, btDbvtProxy& proxy) {
  const btDbvtNode* leaf = proxy.leaf;
  if (!tree.m_root || !leaf) return;
  const btDbvtVolume& volume = leaf->volume;
  stack_.clear();
  stack_.push_back(tree.m_root);
  while (!stack_.empty()) {
    const btDbvtNode* node = stack_.back();
    stack_.pop_back();
    if (node == leaf || !Intersect(node->volume, volume)) continue;
    if (node->isinternal()) {
      stack_.push_back(node->childs[0]);
      stack_.push_back(node->childs[1]);  // walked first
    } else {
      m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(node->data), &proxy);
      ++m_newpairs;  // every leaf met counts, as in the base: it sizes the pair clean-up
    }
  }
}

void LeanBroadphase::unlink(btDbvtProxy& proxy) {
  btDbvtProxy*& head = m_stageRoots[proxy.stage];
  if (proxy.links[0])
    proxy.links[0]->links[1] = proxy.links[1];
  else
    head = proxy.links[1];
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
}

void LeanBroadphase::link(btDbvtProxy& proxy) {
  btDbvtProxy*& head = m_stageRoots[proxy.stage];
  proxy.links[0] = nullptr;
  proxy.links[1] = head;
  if (head) head->links[0] = &proxy;
  head = &proxy;
}

}  // namespace kelvora
