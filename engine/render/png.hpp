#pragma once
// PNG encoding of RGBA pixels (rows top to bottom).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The bytes of a PNG file; empty when the size does not match the pixels.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
// Encodes and writes atomically; false (and an error line naming the path) on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
