#pragma once
// SplitBroadphase: the physics world's broadphase, in two sets that never share a pair.
//
//  - The main set holds every collider and body except debris: a Bullet dynamic-tree
//    broadphase exactly as it would be on its own, so its pairs, their order and when they end
//    do not depend on how much debris flies about.
//  - The debris set holds the debris bodies (proxies whose group has the `debris` bit) and a
//    twin of every solid proxy of the main set (group with a `solid` bit). Debris meets the
//    twins and other debris, never a trigger; twins never meet each other there (the main set
//    already pairs them). Its pairs are found once per step over both of its trees, so a fast
//    piece costs one tree update a step instead of two tree walks. While no debris is in the
//    world the twins stand still (nothing could meet them); the first debris to join brings
//    them up to date.
//
// The world dispatches and unites islands over both pair caches (PhysicsWorld's world does).
// Ray and box queries search the main set only. A twin is found from its main proxy through
// the collision object's second user index.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace kelvora {

class SplitBroadphase final : public btBroadphaseInterface {
 public:
  // `debris`: the group bit of debris proxies; `solid`: any group bit a proxy gets a twin for.
  SplitBroadphase(int debris, int solid);
  ~SplitBroadphase() override;
  SplitBroadphase(const SplitBroadphase&) = delete;
  SplitBroadphase& operator=(const SplitBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  // The main set's pairs (what Bullet's world reads); debrisPairs for the other set.
  btOverlappingPairCache* getOverlappingPairCache() override;
  const btOverlappingPairCache* getOverlappingPairCache() const override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;
  void printStats() override {}

  btOverlappingPairCache& debrisPairs() { return *debrisPairs_; }

 private:
  bool isDebris(const btBroadphaseProxy* proxy) const { return (proxy->m_collisionFilterGroup & debris_) != 0; }
  btBroadphaseProxy* twinOf(const btBroadphaseProxy* proxy) const;

  int debris_, solid_;
  std::unique_ptr<btDbvtBroadphase> main_;
  std::unique_ptr<btHashedOverlappingPairCache> debrisPairs_;
  std::unique_ptr<btDbvtBroadphase> debrisSet_;
  struct Twin {
    btBroadphaseProxy* main = nullptr;  // null when the slot is free
    btBroadphaseProxy* twin = nullptr;
  };
  std::vector<Twin> twins_;  // by slot (the client's second user index)
  std::vector<int> freeSlots_;
  int debrisBodies_ = 0;  // debris proxies, twins left out
};

}  // namespace kelvora
