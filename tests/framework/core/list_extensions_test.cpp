// List helpers: rotation, swaps of elements and of ranges, their argument checks, and the two
// shuffles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "framework/core/list_extensions.hpp"
#include "framework/core/utils.hpp"

namespace LE = Tessel::ListExtensions;
using L = std::vector<int>;
using V = std::vector<std::string>;

namespace {

// Runs `act` on `list` and returns the error lines it wrote.
V Errors(const std::function<void()>& act) {
  // A new capture for each call, so the result holds just the errors logged while the action ran,
  // and an empty vector means it reported none.
  engine::LogCapture log;
  act();
  return log.Messages(engine::LogLevel::Error);
}

// The elements are all different, so the direction and distance of a rotation can be read from the
// result.
const L kFive{1, 2, 3, 4, 5};
const std::string kNotEnough = "Can't shift, the list does not have enough elements";

}  // namespace

TEST(ListExtensions, ShiftRotatesByTheOffsetOrRefusesWhenItIsNotSmallerThanTheCount) {
  struct Case {
    L list;
    int offset;
    L expected;
    V errors;
  };
  // A positive offset moves elements towards the end: with 2, the 1 goes from index 0 to index 2
  // and 4, 5 wrap to the front. Offsets whose magnitude reaches the count are refused, not
  // reduced, and an empty list refuses even 0. The smallest int is included because its magnitude
  // does not fit in an int, so a plain negation would overflow.
  const Case cases[] = {
      {kFive, 2, {4, 5, 1, 2, 3}, {}},
      {kFive, -2, {3, 4, 5, 1, 2}, {}},
      {kFive, 4, {2, 3, 4, 5, 1}, {}},
      {kFive, -4, {5, 1, 2, 3, 4}, {}},
      {kFive, 0, kFive, {}},
      {{7}, 0, {7}, {}},
      {{7}, 1, {7}, {kNotEnough}},
      {kFive, 5, kFive, {kNotEnough}},
      {kFive, -5, kFive, {kNotEnough}},
      {kFive, -2147483647 - 1, kFive, {kNotEnough}},
      {{}, 0, {}, {kNotEnough}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << k.offset << " on " << k.list.size() << " elements");
    // Shift works in place and the table is const, so each case rotates a copy.
    L list = k.list;
    EXPECT_EQ(Errors([&] { LE::Shift(list, k.offset); }), k.errors);
    EXPECT_EQ(list, k.expected);
  }
}

TEST(ListExtensions, SwapExchangesTwoElementsOrNamesTheIndexOutOfRange) {
  struct Case {
    int first, second;
    L expected;
    V errors;
  };
  // Valid indexes for three elements are 0 to 2, so 3 and -1 are both refused. The message names
  // the offending index whether it came first or second, and swapping an element with itself is
  // accepted silently.
  const Case cases[] = {
      {0, 2, {3, 2, 1}, {}},
      {1, 1, {1, 2, 3}, {}},
      {0, 3, {1, 2, 3}, {"Can't swap indexes, the list is out of range : 3 > 3"}},
      {5, 1, {1, 2, 3}, {"Can't swap indexes, the list is out of range : 5 > 3"}},
      {-1, 1, {1, 2, 3}, {"Can't swap indexes, the list is out of range : -1 > 3"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.first << " <-> " << k.second);
    L list{1, 2, 3};
    EXPECT_EQ(Errors([&] { LE::Swap(list, k.first, k.second); }), k.errors);
    EXPECT_EQ(list, k.expected);
  }
}

TEST(ListExtensions, SwapRangeExchangesTwoInclusiveBlocksOrChangesNothing) {
  const std::string order = "Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < destSecondIndex";
  struct Case {
    int baseFirst, baseSecond, destFirst, destSecond;
    L expected;
    V errors;
  };
  // Both ends belong to a block, so 0..2 and 2..3 overlap at index 2. With blocks 0..0 and 2..3,
  // the 2, 3 move to the front, the untouched 1 slides from index 1 to 2 and the 0 follows it. The
  // last case is both out of range and reversed, and only the range error is expected, so bounds
  // have to be checked before order.
  const Case cases[] = {
      {0, 1, 3, 4, {3, 4, 2, 0, 1, 5}, {}},
      {3, 4, 0, 1, {3, 4, 2, 0, 1, 5}, {}},
      {0, 0, 2, 3, {2, 3, 1, 0, 4, 5}, {}},  // blocks of different lengths
      {1, 1, 4, 4, {0, 4, 2, 3, 1, 5}, {}},
      {0, 2, 3, 5, {3, 4, 5, 0, 1, 2}, {}},  // adjacent
      {1, 0, 3, 4, {0, 1, 2, 3, 4, 5}, {order}},
      {0, 1, 4, 3, {0, 1, 2, 3, 4, 5}, {order}},
      {0, 2, 2, 3, {0, 1, 2, 3, 4, 5}, {"Can't swap index range, the ranges overlap"}},
      {0, 1, 3, 6, {0, 1, 2, 3, 4, 5}, {"Can't swap index range, the list is out of range : 6 > 6"}},
      {9, 1, 7, 2, {0, 1, 2, 3, 4, 5}, {"Can't swap index range, the list is out of range : 9 > 6"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "[" << k.baseFirst << ", " << k.baseSecond << "] <-> [" << k.destFirst << ", "
                                    << k.destSecond << "]");
    L list{0, 1, 2, 3, 4, 5};
    EXPECT_EQ(Errors([&] { LE::SwapRange(list, k.baseFirst, k.baseSecond, k.destFirst, k.destSecond); }), k.errors);
    EXPECT_EQ(list, k.expected);
  }
}

TEST(ListExtensions, ANullListIsReportedByEveryOperation) {
  // The pointer type selects the overloads that take a list by pointer. Each call has to report
  // the null before it uses the list or the indexes.
  L* none = nullptr;
  EXPECT_EQ(Errors([&] { LE::Swap(none, 0, 1); }), V{"Can't swap indexes, the list is null"});
  EXPECT_EQ(Errors([&] { LE::SwapRange(none, 0, 0, 1, 1); }), V{"Can't swap index range, the list is null"});
  EXPECT_EQ(Errors([&] { LE::Shift(none, 1); }), V{"Can't shift, the list is null"});
  EXPECT_EQ(Errors([&] { LE::Shuffle(none); }), V{"Can't shuffle, the list is null"});
}

TEST(ListExtensions, ShuffleDrawsFromTheSharedGeneratorSoASeedReplaysIt) {
  // Seeding directly before the shuffle fixes the draws it gets, so equal seeds must give equal
  // orders.
  auto shuffled = [](int seed) {
    engine::Random::InitState(seed);
    L list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    LE::Shuffle(list);
    return list;
  };
  L first = shuffled(42);
  EXPECT_EQ(shuffled(42), first);
  // A shuffle that did nothing would pass the replay check, so the order must also have changed.
  // Sorting then shows that no element was lost or duplicated.
  EXPECT_NE(first, (L{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (L{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(UtilsShuffle, IsUniformAndLeavesTheSharedGeneratorAlone) {
  engine::Random::InitState(7);
  // A separate generator with the same seed gives the first number the shared one should yield,
  // without advancing it. If the shuffles drew from the shared generator, the last check would see
  // a later number.
  const uint32_t expectedNext = [] {
    engine::RandomGenerator copy(7);
    return copy.NextUInt();
  }();
  // 24000 shuffles of four elements: each of the 24 orders about 1000 times (sigma about 31).
  // Drawing from the whole list at every step gives orders 750 to 1400 times; drawing from 0..n-2
  // only gives the 6 cyclic orders.
  std::map<L, int> counts;
  for (int i = 0; i < 24000; ++i) {
    // Each round starts from the same order, so the counts show the spread of a single shuffle and
    // not of shuffles piled on one another.
    L list{0, 1, 2, 3};
    Tessel::Utils::Shuffle(list);
    ++counts[list];
  }
  EXPECT_EQ(counts.size(), 24u);
  for (const auto& [order, n] : counts) {
    // The limits lie 170 from the expected 1000, about 5.5 sigma, so a fair shuffle very rarely
    // fails while orders at 750 or 1400 do.
    EXPECT_GT(n, 830) << order[0] << order[1] << order[2] << order[3];
    EXPECT_LT(n, 1170) << order[0] << order[1] << order[2] << order[3];
  }
  EXPECT_EQ(engine::Random::Shared().NextUInt(), expectedNext);
}
