// The shared generator's sequence is pinned: content generated from a seed must never change.
#include <gtest/gtest.h>

#include "engine/core/random.hpp"

using engine::RandomGenerator;

TEST(Random, GoldenSequenceForSeed42) {
  RandomGenerator g(42);
  std::vector<uint32_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(g.NextUInt());
  // Recorded once from this algorithm; a change here changes every generated course.
  const std::vector<uint32_t> golden = {1776835114u, 4165204688u, 17111135u, 2317295270u, 2792088233u, 2554630222u};
  EXPECT_EQ(got, golden);
}

TEST(Random, RangesKeepTheirBounds) {
  RandomGenerator g(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 5000; ++i) {
    int v = g.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawLow |= v == 3;
    sawHigh |= v == 5;
    float f = g.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    float u = g.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(g.Range(5, 5), 5) << "an empty range gives its lower end";
  EXPECT_EQ(g.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameSequence) {
  RandomGenerator a(-3), b(-3), c(4);
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
  }
  RandomGenerator d(-3);
  EXPECT_NE(d.NextUInt(), c.NextUInt());
}
