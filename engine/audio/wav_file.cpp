/*
 * Converts between WavData and the bytes of a 16-bit PCM WAV file. Numbers pass through the Put
 * and Get helpers byte by byte, low byte first, so the host's byte order does not matter. Encoding
 * builds the whole file in memory before it is written; decoding walks the chunks and returns at
 * the first data chunk.
 */
#include "engine/audio/wav_file.hpp"

#include "engine/platform/files.hpp"

namespace engine {
namespace {

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}
// A plain char may be signed: without the uint8_t casts a byte of 0x80 or more would spread ones
// over the higher bits. The caller makes sure the bytes exist.
uint32_t Get16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8);
}
uint32_t Get32(const std::string& s, size_t at) { return Get16(s, at) | (Get16(s, at + 2) << 16); }

}  // namespace

std::string EncodeWav(const WavData& wav) {
  const uint32_t dataBytes = static_cast<uint32_t>(wav.samples.size() * 2);
  const uint32_t channels = static_cast<uint32_t>(wav.channels);
  const uint32_t rate = static_cast<uint32_t>(wav.sampleRate);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 100 samples give 200 data bytes, 236 here and
  // a file of 244.
  Put32(s, 36 + dataBytes);
  s += "WAVE";
  s += "fmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, channels);
  Put32(s, rate);
  Put32(s, rate * channels * 2);
  Put16(s, channels * 2);
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (int16_t v : wav.samples) Put16(s, static_cast<uint16_t>(v));
  return s;
}

std::optional<WavData> DecodeWav(const std::string& b, std::string* problem) {
  auto fail = [&](const char* why) -> std::optional<WavData> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return fail("not a RIFF WAVE file");
  WavData wav;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const size_t size = Get32(b, at + 4);
    const size_t body = at + 8;
    // Compared with what is left, since the loop condition keeps `body` within the file and the
    // subtraction cannot wrap.
    if (size > b.size() - body) return fail("a chunk runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return fail("the format chunk is too short");
      if (Get16(b, body) != 1 || Get16(b, body + 14) != 16) return fail("not 16-bit PCM");
      wav.channels = static_cast<int>(Get16(b, body + 2));
      wav.sampleRate = static_cast<int>(Get32(b, body + 4));
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("the data comes before the format");
      // An odd last byte is dropped: a size of 5 gives 2 samples.
      wav.samples.resize(size / 2);
      for (size_t i = 0; i < wav.samples.size(); ++i) wav.samples[i] = static_cast<int16_t>(Get16(b, body + i * 2));
      return wav;
    }
    // Chunks start at even offsets, so an odd size has a pad byte after it: a body at 20 with size
    // 5 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  return fail("no data chunk");
}

bool WriteWavFile(const std::string& path, const WavData& wav) { return Files::WriteAllAtomic(path, EncodeWav(wav)); }

}  // namespace engine
