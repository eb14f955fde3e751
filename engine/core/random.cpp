/*
 * Expands one 32-bit seed into four words of state and steps that state once for each raw draw.
 * The ranged and float draws are built on NextUInt and take exactly one step each, except that an
 * empty integer range takes none. Adding, dropping or reordering draws therefore shifts what later
 * users of the same generator receive.
 */
#include "engine/core/random.hpp"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

// The cast through uint32_t keeps a negative seed from sign-extending: -1 seeds with 0xFFFFFFFF.
// Changing it would change the sequence of those seeds.
void RandomGenerator::Seed(int32_t seed) {
  uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(seed));
  uint64_t a = SplitMix(x), b = SplitMix(x);
  _s[0] = static_cast<uint32_t>(a);
  _s[1] = static_cast<uint32_t>(a >> 32);
  _s[2] = static_cast<uint32_t>(b);
  _s[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t RandomGenerator::NextUInt() {
  uint32_t result = Rotl(_s[1] * 5, 7) * 9;
  uint32_t t = _s[1] << 9;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 11);
  return result;
}

int32_t RandomGenerator::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, because INT32_MIN to INT32_MAX spans 4294967295, too much for
  // int32_t.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift: unbiased enough for games and identical everywhere.
  uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  // For Range(10, 20), a draw of 0x80000000 gives r = 5 and so 15.
  return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

float RandomGenerator::Value() {
  // 24 bits mapped onto [0, 1] with both ends reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

RandomGenerator& Random::Shared() {
  static RandomGenerator shared(0);
  return shared;
}

}  // namespace engine
