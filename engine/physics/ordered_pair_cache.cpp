#include "engine/physics/ordered_pair_cache.hpp"

#include <algorithm>

namespace engine::bullet {

btBroadphasePair* OrderedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (pair) _stale = true;
  return pair;
}

void* OrderedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher) {
  // A removal moves the last pair into the freed place.
  _stale = true;
  return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
}

void OrderedPairCache::processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher,
                                                  const btDispatcherInfo& info) {
  if (!info.m_deterministicOverlappingPairs) {
    btHashedOverlappingPairCache::processAllOverlappingPairs(callback, dispatcher, info);
    return;
  }
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  if (_stale) {
    // Bullet's order: by the first object's id, then the second's, both descending. No two
    // pairs share both ids, so any sort gives this one order.
    const auto uid = [](const btBroadphaseProxy* p) { return p ? p->m_uniqueId : -1; };
    _order.resize(static_cast<size_t>(pairs.size()));
    for (int i = 0; i < pairs.size(); ++i) _order[static_cast<size_t>(i)] = i;
    std::sort(_order.begin(), _order.end(), [&](int a, int b) {
      const int a0 = uid(pairs[a].m_pProxy0), b0 = uid(pairs[b].m_pProxy0);
      return a0 > b0 || (a0 == b0 && uid(pairs[a].m_pProxy1) > uid(pairs[b].m_pProxy1));
    });
    _stale = false;
  }
  // As Bullet's pass: a pair the callback drops is removed and the same place is read again,
  // in the order taken at the start of the pass.
  for (size_t i = 0; i < _order.size();) {
    btBroadphasePair* pair = &pairs[_order[i]];
    if (callback->processOverlap(*pair))
      removeOverlappingPair(pair->m_pProxy0, pair->m_pProxy1, dispatcher);
    else
      ++i;
  }
}

}  // namespace engine::bullet
