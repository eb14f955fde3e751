#pragma once
// 16-bit PCM WAV files: what `pawtrail --audio-out` writes, and what tests read back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};

// The file's bytes: a RIFF header, a "fmt " chunk and a "data" chunk, little-endian.
std::string EncodeWav(const WavData& wav);
// Reads 16-bit PCM; nothing, with the reason in `problem`, for anything else.
std::optional<WavData> DecodeWav(const std::string& bytes, std::string* problem = nullptr);
// Writes atomically (engine/platform/files.hpp); false when the file could not be written.
bool WriteWavFile(const std::string& path, const WavData& wav);

}  // namespace engine
