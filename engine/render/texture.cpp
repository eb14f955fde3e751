/*
 * Keeps an RGBA image in memory and copies it to a GL texture only when it is bound. Edits change
 * the memory copy and set a dirty flag; the next Bind that has a context uploads the whole image
 * and clears it. A context generation number tells whether the GL name still belongs to the
 * current context.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/png.hpp"

namespace engine {
namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : _width(std::max(0, width)), _height(std::max(0, height)), _pixels(std::move(rgba)) {
  // Forces four bytes per pixel whatever was passed in: missing bytes become 0 and extra ones are
  // cut, so the index arithmetic below stays in range.
  _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
}

Texture::~Texture() {
  // A name from an earlier context may now belong to another texture, so it is deleted only in the
  // context that made it.
  if (_id && gl::HasContext() && _generation == gl::ContextGeneration()) glDeleteTextures(1, &_id);
}

std::shared_ptr<Texture> Texture::Disc(int size) {
  auto t = Create(size, size);
  auto& px = t->EditPixels();
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from pixel centres: with size 4, r is 2 and pixel (1, 0) lies 1.58 from the
      // centre, giving alpha 0.28, stored as 71.
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // About one and a half pixels of soft rim.
      float a = Clamp01((r - std::sqrt(dx * dx + dy * dy)) / 1.5f);
      size_t i = (static_cast<size_t>(y) * size + x) * 4;
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = ToByte(a);
    }
  return t;
}

std::vector<uint8_t>& Texture::EditPixels() {
  // Set at the call, not at the write: writing through a kept reference after a later Bind needs
  // another call.
  _dirty = true;
  return _pixels;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
  size_t i = (static_cast<size_t>(y) * _width + x) * 4;
  return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f, _pixels[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  size_t i = (static_cast<size_t>(y) * _width + x) * 4;
  _pixels[i] = ToByte(c.r);
  _pixels[i + 1] = ToByte(c.g);
  _pixels[i + 2] = ToByte(c.b);
  _pixels[i + 3] = ToByte(c.a);
  _dirty = true;
}

void Texture::SetSmooth(bool smooth) {
  if (_smooth == smooth) return;
  _smooth = smooth;
  // Bind sets the filters only along with an upload, so a new choice needs one.
  _dirty = true;
}

GLuint Texture::Bind(int unit) {
  if (!gl::HasContext() || _width == 0 || _height == 0) return 0;
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  if (!_id || _generation != gl::ContextGeneration()) {
    glGenTextures(1, &_id);
    _generation = gl::ContextGeneration();
    // The new name has no storage yet, so even unchanged pixels must go up again.
    _dirty = true;
  }
  glBindTexture(GL_TEXTURE_2D, _id);
  if (_dirty) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    GLint filter = _smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _dirty = false;
  }
  return _id;
}

bool Texture::SavePng(const std::string& path) const { return WritePng(path, _width, _height, _pixels); }

}  // namespace engine
