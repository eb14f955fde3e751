#pragma once
// Internal to engine/physics. Most pairs the broadphase hands over are boxes that only overlap
// because they reach ahead (a passing car, a dog beside the slanted screen walls): the
// narrowphase would find nothing to add. The world's near callback leaves out a pair whose two
// solids are certainly farther apart than the distance at which its manifold takes a point, as
// long as that manifold holds none: the narrowphase would add nothing and drop nothing, so the
// step is exactly the same without it.
#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

// True only when the solids of the two objects (single boxes, spheres or capsules) are farther
// apart than `gap`, told by the face directions of boxes enclosing them; false when that cannot
// be told this way, or for other shapes.
bool ClearlyApart(const btCollisionObject& a, const btCollisionObject& b, btScalar gap);

// Bullet's own near callback, less the pairs described above.
void NearCallbackSkippingApartPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                    const btDispatcherInfo& info);

}  // namespace engine::bullet
