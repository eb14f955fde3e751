#pragma once
// The one format every part of the sound path shares: mono, 44100 samples per second. Buffers
// and the mixer work in floats (full scale is 1); the device and WAV files get 16-bit integers.
#include <cstdint>

namespace engine {

constexpr int kAudioSampleRate = 44100;
constexpr float kAudioSampleRateF = static_cast<float>(kAudioSampleRate);  // for the float maths
constexpr int kAudioChannels = 1;

// Full scale to 16 bits, rounding to nearest; values past full scale are held at it.
inline int16_t ToPcm16(float sample) {
  float s = sample * 32767.0f;
  if (s > 32767.0f) s = 32767.0f;
  if (s < -32767.0f) s = -32767.0f;
  return static_cast<int16_t>(s >= 0 ? s + 0.5f : s - 0.5f);
}

}  // namespace engine
