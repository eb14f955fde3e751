// The table of where a copied tree's objects went finds every one, and nothing else.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/reflect/object_remap.hpp"

namespace {
// Fills ObjectRemap tables of several sizes with pairs of original and copy, then checks hits,
// misses and a replaced entry.
struct Thing : engine::Object {};
}  // namespace

TEST(ObjectRemap, FindsEveryEntryAndNothingElseAtEverySize) {
  // Covers an empty table, the sizes around the power of two 8, and a large one.
  for (const size_t count : {0u, 1u, 7u, 8u, 9u, 1000u}) {
    std::vector<std::unique_ptr<Thing>> originals, copies, strangers;
    for (size_t i = 0; i < count; ++i) {
      originals.push_back(std::make_unique<Thing>());
      copies.push_back(std::make_unique<Thing>());
      strangers.push_back(std::make_unique<Thing>());
    }
    engine::ObjectRemap remap(count);
    for (size_t i = 0; i < count; ++i) remap.Add(originals[i].get(), copies[i].get());
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(remap.Find(originals[i].get()), copies[i].get()) << count << " " << i;
      // Strangers are live objects never added as keys, so looking one up must give null.
      EXPECT_EQ(remap.Find(strangers[i].get()), nullptr) << count << " " << i;
    }
    if (count > 0) {
      // Adding the same original again replaces its copy, so this follows the checks of the first
      // mapping.
      remap.Add(originals[0].get(), strangers[0].get());
      EXPECT_EQ(remap.Find(originals[0].get()), strangers[0].get()) << count;
    }
  }
}
