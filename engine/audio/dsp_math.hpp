#pragma once
// Sine and powers of two from additions and multiplications only, so a recipe renders to the same
// samples with every compiler and C library (their sin and exp2 may differ in the last bit).
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::dsp {

// sin(2 pi p) for p in [0, 1) (an oscillator's phase); error below 4e-6.
inline float SineUnit(float p) {
  if (p >= 0.75f)
    p -= 1.0f;
  else if (p >= 0.25f)
    p = 0.5f - p;
  // p in [-0.25, 0.25]: a Taylor series of sin up to x^11 on [-pi/2, pi/2].
  const float x = p * 6.28318530717958647692f;
  const float x2 = x * x;
  return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800))))));
}

// The largest whole number not above x, for |x| < 2^22. (std::floor is a library call on
// baseline x86-64, far too slow per sample.)
inline float Floor(float x) {
  const float t = static_cast<float>(static_cast<int32_t>(x));
  return t > x ? t - 1.0f : t;
}

// sin(2 pi phase) for any phase.
inline float Sine01(float phase) { return SineUnit(phase - Floor(phase)); }

// 2^x; relative error below 2e-6 over the range sound needs (|x| < 64).
inline float Exp2(float x) {
  const float whole = Floor(x);
  const float f = x - whole;  // [0, 1)
  // 2^f = e^(f ln 2): series to the 7th power.
  const float y = f * 0.693147180559945309f;
  const float e = 1.0f + y * (1.0f + y * (0.5f + y * (1.0f / 6 + y * (1.0f / 24 + y * (1.0f / 120 + y * (1.0f / 720 + y * (1.0f / 5040)))))));
  // Times 2^whole, built from its bits: exact, and much cheaper than a library call.
  const int exponent = static_cast<int>(whole) + 127;
  if (exponent <= 0) return 0.0f;
  if (exponent >= 255) return e * 1.7014118e38f;
  // memcpy rather than std::bit_cast, which the browser build's standard library lacks; both
  // compile to the same move.
  const uint32_t bits = static_cast<uint32_t>(exponent) << 23;
  float scale;
  std::memcpy(&scale, &bits, sizeof scale);
  return e * scale;
}

// log2(x) for x > 0; absolute error below 1e-7.
inline float Log2(float x) {
  int exponent = 0;
  const float m = std::frexp(x, &exponent);  // [0.5, 1)
  // ln m = 2 atanh(z), z = (m - 1) / (m + 1) in [-1/3, 0)
  const float z = (m - 1.0f) / (m + 1.0f);
  const float z2 = z * z;
  const float ln = 2.0f * z * (1.0f + z2 * (1.0f / 3 + z2 * (1.0f / 5 + z2 * (1.0f / 7 + z2 * (1.0f / 9 + z2 * (1.0f / 11))))));
  return static_cast<float>(exponent) + ln * 1.44269504088896340736f;
}

// tan(pi * x) for x in [0, 0.5): the filters' frequency warp.
inline float TanPi(float x) { return Sine01(x * 0.5f) / Sine01(0.25f - x * 0.5f); }

}  // namespace engine::dsp
