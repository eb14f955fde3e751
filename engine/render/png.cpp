/*
 * Encodes pixels to PNG in memory with stb_image_write and hands the finished bytes to an atomic
 * file write, with an empty string standing for failure between the two steps.
 */
#include "engine/render/png.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"

namespace engine {

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  // The encoder reads height rows of width * 4 bytes, so a shorter buffer would be read past its
  // end; 2 x 2 pixels need exactly 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return {};
  std::string out;
  // Captures nothing, so it converts to a C callback pointer; the target string arrives through
  // context.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4)) return {};
  return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  std::string bytes = EncodePng(width, height, rgba);
  if (bytes.empty()) {
    Log::Error("PNG " + path + ": no image to write (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return false;
  }
  if (!Files::WriteAllAtomic(path, bytes)) {
    Log::Error("PNG " + path + ": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace engine
