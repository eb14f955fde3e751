// The pair cache that keeps its sorted order between steps must hand the narrowphase the pairs in
// exactly the order Bullet's own cache does, however pairs come and go between the passes.
#include "engine/physics/ordered_pair_cache.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Recorder : btOverlapCallback {
  std::vector<std::pair<int, int>> seen;
  bool processOverlap(btBroadphasePair& pair) override {
    seen.emplace_back(pair.m_pProxy0->m_uniqueId, pair.m_pProxy1->m_uniqueId);
    return false;
  }
};

std::vector<std::pair<int, int>> Pass(btOverlappingPairCache& cache) {
  btDispatcherInfo info;
  info.m_deterministicOverlappingPairs = true;
  Recorder recorder;
  cache.processAllOverlappingPairs(&recorder, nullptr, info);
  return recorder.seen;
}

TEST(OrderedPairCacheTest, PassesPairsInBulletsOrderAsPairsComeAndGo) {
  // Ids not in the order the proxies are made, as the broadphase's are not in insertion order.
  std::vector<btBroadphaseProxy> proxies(24);
  std::mt19937 random(7);
  std::vector<int> ids(proxies.size());
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i) * 3 + 1;
  std::shuffle(ids.begin(), ids.end(), random);
  for (size_t i = 0; i < proxies.size(); ++i) {
    proxies[i].m_uniqueId = ids[i];
    proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
  }
  engine::bullet::OrderedPairCache ours;
  btHashedOverlappingPairCache bullets;
  std::uniform_int_distribution<size_t> pick(0, proxies.size() - 1);
  std::uniform_int_distribution<int> changes(0, 4);
  size_t pairsSeen = 0;
  for (int pass = 0; pass < 200; ++pass) {
    // Most passes change nothing; some add pairs, some remove them (the last pair then moves
    // into the freed place of the pair array).
    for (int c = changes(random) - 2; c > 0; --c) {
      btBroadphaseProxy* a = &proxies[pick(random)];
      btBroadphaseProxy* b = &proxies[pick(random)];
      if (a == b) continue;
      if (bullets.findPair(a, b)) {
        ours.removeOverlappingPair(a, b, nullptr);
        bullets.removeOverlappingPair(a, b, nullptr);
      } else {
        ours.addOverlappingPair(a, b);
        bullets.addOverlappingPair(a, b);
      }
    }
    const auto expected = Pass(bullets);
    ASSERT_EQ(Pass(ours), expected) << "pass " << pass;
    pairsSeen = std::max(pairsSeen, expected.size());
  }
  EXPECT_GT(pairsSeen, 20u);
}

}  // namespace
