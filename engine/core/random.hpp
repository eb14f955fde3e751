#pragma once
// The shared random generator. Our own algorithm (xoshiro128** seeded through splitmix64), so a
// seed yields the same sequence on every platform; standard-library distributions do not.
#include <cstdint>

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(int32_t seed = 0) { Seed(seed); }
  void Seed(int32_t seed);
  uint32_t NextUInt();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Float in [min, max], both ends inclusive.
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1], both ends inclusive.
  float Value();

 private:
  uint32_t _s[4];
};

// The engine's one shared generator.
class Random {
 public:
  static void InitState(int32_t seed) { Shared().Seed(seed); }
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }
  static float Value() { return Shared().Value(); }
  static RandomGenerator& Shared();
};

}  // namespace engine
