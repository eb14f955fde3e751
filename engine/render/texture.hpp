#pragma once
// An RGBA image kept in memory, uploaded to GL on first use. Rows run top to bottom. Screen
// captures, the user interface's images and glyph atlases, and the joystick's disc are textures.
// In headless runs the pixels still exist; nothing is uploaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/gl.hpp"

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba = {}) {
    return std::make_shared<Texture>(width, height, std::move(rgba));
  }
  // A white disc with a soft rim on a clear background (joystick, round markers).
  static std::shared_ptr<Texture> Disc(int size);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<uint8_t>& Pixels() const { return _pixels; }
  // Changing pixels marks the texture for another upload.
  std::vector<uint8_t>& EditPixels();
  Color GetPixel(int x, int y) const;  // (0, 0) is the top-left pixel
  void SetPixel(int x, int y, const Color& c);

  // Smooth (linear) or blocky (nearest) sampling; smooth by default.
  void SetSmooth(bool smooth);
  // The GL texture, uploaded now if needed; 0 without a GL context.
  GLuint Bind(int unit = 0);

  // Writes the pixels as a PNG file (atomically). False, with an error line, when it cannot.
  bool SavePng(const std::string& path) const;

 private:
  int _width, _height;
  std::vector<uint8_t> _pixels;
  GLuint _id = 0;
  uint32_t _generation = 0;
  bool _dirty = true;
  bool _smooth = true;
};

}  // namespace engine
