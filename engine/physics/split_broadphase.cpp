/*
 * Sorts Bullet's proxies into two broadphases, one for debris and one for everything else. A solid
 * proxy also gets a twin in the debris set, so debris can find it without entering the main set.
 * The twin's slot in twins_ is stored as the collision object's user index 2, which links the two
 * on moves and removal. While no debris exists, twins are not moved and the debris set is not
 * searched.
 */
#include "engine/physics/split_broadphase.h"

namespace kelvora {

namespace {

btCollisionObject* clientOf(const btBroadphaseProxy* proxy) {
  return static_cast<btCollisionObject*>(proxy->m_clientObject);
}

}  // namespace

// debrisSet_ holds a plain pointer to debrisPairs_ and does not own it, so the cache must be built
// before the set and outlive it.
SplitBroadphase::SplitBroadphase(int debris, int solid)
    : debris_(debris),
      solid_(solid),
      main_(std::make_unique<btDbvtBroadphase>()),
      debrisPairs_(std::make_unique<btHashedOverlappingPairCache>()),
      debrisSet_(std::make_unique<btDbvtBroadphase>(debrisPairs_.get())) {
  // Debris moves far each step: its pairs are found over whole trees once per step.
  debrisSet_->m_deferedcollide = true;
  twins_.reserve(256);
  freeSlots_.reserve(256);
}

SplitBroadphase::~SplitBroadphase() = default;

btBroadphaseProxy* SplitBroadphase::twinOf(const btBroadphaseProxy* proxy) const {
  // Bullet starts this index at -1, so an object that never got a twin yields null here.
  const int slot = clientOf(proxy)->getUserIndex2();
  return slot >= 0 && static_cast<size_t>(slot) < twins_.size() ? twins_[static_cast<size_t>(slot)].twin : nullptr;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  if (group & debris_) {
    // The first debris proxy brings the twins up to date, since setAabb leaves them behind while
    // there is no debris.
    if (debrisBodies_++ == 0)
      for (const Twin& t : twins_)
        if (t.main) debrisSet_->setAabb(t.twin, t.main->m_aabbMin, t.main->m_aabbMax, dispatcher);
    return debrisSet_->createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  }
  btBroadphaseProxy* proxy = main_->createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  if (group & solid_) {
    int slot;
    // Freed slots are reused and never erased, so the indices held by other objects stay valid.
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<int>(twins_.size());
      twins_.emplace_back();
    }
    // The twin meets debris only.
    twins_[static_cast<size_t>(slot)] = {
        proxy, debrisSet_->createProxy(aabbMin, aabbMax, shapeType, userPtr, group, debris_, dispatcher)};
    static_cast<btCollisionObject*>(userPtr)->setUserIndex2(slot);
  }
  // Bullet is handed the main proxy only; the twin is reached through its slot.
  return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (isDebris(proxy)) {
    --debrisBodies_;
    debrisSet_->destroyProxy(proxy, dispatcher);
    return;
  }
  if (btBroadphaseProxy* twin = twinOf(proxy)) {
    btCollisionObject* client = clientOf(proxy);
    // The slot is read before the index is reset, as it is needed to clear the entry and free it.
    const int slot = client->getUserIndex2();
    debrisSet_->destroyProxy(twin, dispatcher);
    // The emptied entry has a null main, which makes the catch-up loop in createProxy pass over
    // it.
    twins_[static_cast<size_t>(slot)] = {};
    freeSlots_.push_back(slot);
    // Without this reset, the object could later reach a twin that belongs to whichever object
    // took over the slot.
    client->setUserIndex2(-1);
  }
  main_->destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  if (isDebris(proxy)) {
    debrisSet_->setAabb(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  main_->setAabb(proxy, aabbMin, aabbMax, dispatcher);
  // Saves a second tree update per moved solid; the skipped bounds are copied over when debris
  // next appears.
  if (debrisBodies_ == 0) return;
  if (btBroadphaseProxy* twin = twinOf(proxy)) debrisSet_->setAabb(twin, aabbMin, aabbMax, dispatcher);
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  if (isDebris(proxy))
    debrisSet_->getAabb(proxy, aabbMin, aabbMax);
  else
    main_->getAabb(proxy, aabbMin, aabbMax);
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  // Rays, like the box query below, search the main set only, so they do not report debris.
  main_->rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  main_->aabbTest(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  main_->calculateOverlappingPairs(dispatcher);
  // Without debris the twins have nothing to meet (and no pair left: a debris proxy takes its
  // pairs with it).
  if (debrisBodies_ > 0) debrisSet_->calculateOverlappingPairs(dispatcher);
}

// Holds the main set's pairs only. Pairs involving debris are in debrisPairs_ and have to be read
// from there.
btOverlappingPairCache* SplitBroadphase::getOverlappingPairCache() { return main_->getOverlappingPairCache(); }

const btOverlappingPairCache* SplitBroadphase::getOverlappingPairCache() const {
  return main_->getOverlappingPairCache();
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  // These bounds leave debris out, however far it has flown.
  main_->getBroadphaseAabb(aabbMin, aabbMax);
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
  main_->resetPool(dispatcher);
  debrisSet_->resetPool(dispatcher);
}

}  // namespace kelvora
