#pragma once
// A rendered sound: mono float samples at kAudioSampleRate, read-only once made. The mixer holds
// buffers by shared pointer, so a sound playing outlives whoever asked for it. A sound nobody will
// hear (no device, no capture) is made silent: no samples, only its length, so that the mixer
// still keeps time with it (when it ends, where a loop has got to) at no cost.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/audio_format.hpp"

namespace engine {

struct SoundBuffer {
  // Samples per entry of blockPeaks.
  static constexpr size_t kBlock = 512;

  std::string name;
  std::vector<float> samples;
  bool loop = false;
  float peak = 0;
  // The loudest sample of each block of kBlock samples: what the mixer compares when it must
  // take a voice from the quietest sound.
  std::vector<float> blockPeaks;
  size_t silentLength = 0;  // a silent sound's samples, had it been rendered

  bool Silent() const { return samples.empty(); }
  size_t Length() const { return Silent() ? silentLength : samples.size(); }
  double Seconds() const { return static_cast<double>(Length()) / kAudioSampleRate; }
  float PeakAt(size_t position) const {
    const size_t block = position / kBlock;
    return block < blockPeaks.size() ? blockPeaks[block] : 0.0f;
  }
  // Fills peak and blockPeaks from the samples.
  void MeasurePeaks() {
    blockPeaks.assign((samples.size() + kBlock - 1) / kBlock, 0.0f);
    float loudest = 0;
    for (size_t block = 0; block < blockPeaks.size(); ++block) {
      const size_t end = std::min(samples.size(), (block + 1) * kBlock);
      float b = 0;
      for (size_t i = block * kBlock; i < end; ++i) b = std::max(b, samples[i] < 0 ? -samples[i] : samples[i]);
      blockPeaks[block] = b;
      loudest = std::max(loudest, b);
    }
    peak = loudest;
  }
};

}  // namespace engine
