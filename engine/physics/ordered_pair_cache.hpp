#pragma once
// Internal to engine/physics. With deterministic pairs Bullet sorts every overlapping pair by its
// two objects' ids before each step's narrowphase, into a list it allocates for that step. The
// pairs change only when the broadphase adds or removes one, a few times a second; this cache
// keeps the order it sorted into and sorts again only after such a change. The order and the
// pass over it are Bullet's own, so the step is exactly the same.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::bullet {

class OrderedPairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
  using btHashedOverlappingPairCache::processAllOverlappingPairs;
  void processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher,
                                  const btDispatcherInfo& info) override;

 private:
  std::vector<int> _order;  // indices into the pair array, in Bullet's order
  bool _stale = true;
};

}  // namespace engine::bullet
