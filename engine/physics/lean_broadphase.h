#pragma once
// LeanBroadphase: Bullet's two-tree broadphase (btDbvtBroadphase) with a cheaper walk where a
// moved object looks for new pairs, and nothing else changed. The base walks a pair stack built
// for tree-against-tree work; a moved object is one leaf against each tree, so this walks a
// stack of single nodes instead, in the same order (second child first), and reports the same
// leaves in the same order to the same pair cache. The pairs found, their order in the cache
// and every result that follows from it are the same, bit for bit; the trees are Bullet's own.
//
// Only setAabb differs: creating and destroying proxies, the per-step collide, queries and
// settings all stay the base class's.
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace kelvora {

class LeanBroadphase final : public btDbvtBroadphase {
 public:
  LeanBroadphase();

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

 private:
  // Offers every leaf of `tree` whose volume meets the proxy's leaf to the pair cache.
  void meetTree(const btDbvt& tree, btDbvtProxy& proxy);
  // The proxy's place in the list of its stage (the base moves long-unmoved proxies of a
  // stage to the fixed tree); newest first, as the base keeps them.
  void unlink(btDbvtProxy& proxy);
  void link(btDbvtProxy& proxy);

  std::vector<const btDbvtNode*> stack_;  // scratch of meetTree, kept between calls
};

}  // namespace kelvora
