/*
 * Keeps one framebuffer with colour and depth renderbuffers, rebuilt when the size or the GL
 * context changes. Begin must succeed before BlitToWindow or ReadPixels has anything to work on;
 * without a framebuffer the first does nothing and the second returns an empty vector.
 * Renderbuffers cannot be sampled, so the image leaves only through those two.
 */
#include "engine/render/frame_target.hpp"

#include <cstring>

#include "engine/core/log.hpp"

namespace engine {

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
  // Ids from an earlier context may name other objects in the current one, so they are forgotten,
  // not deleted.
  if (gl::HasContext() && _generation == gl::ContextGeneration()) {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
  }
  _fbo = _color = _depth = 0;
  _width = _height = 0;
}

bool FrameTarget::Begin(int width, int height) {
  if (!gl::HasContext() || width <= 0 || height <= 0) return false;
  if (_generation != gl::ContextGeneration()) _fbo = _color = _depth = 0;
  if (!_fbo || width != _width || height != _height) {
    // Release also zeroes the size, so a failed build leaves the target empty and the next Begin
    // tries again.
    Release();
    _generation = gl::ContextGeneration();
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Renderer: the frame buffer is incomplete");
      Release();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    _width = width;
    _height = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glViewport(0, 0, _width, _height);
  return true;
}

void FrameTarget::BlitToWindow(int windowWidth, int windowHeight) const {
  if (!_fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Binds the target again, so later drawing still lands off screen and not in the window.
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

std::vector<uint8_t> FrameTarget::ReadPixels() const {
  std::vector<uint8_t> px;
  if (!_fbo) return px;
  const size_t row = static_cast<size_t>(_width) * 4;
  px.resize(row * static_cast<size_t>(_height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL reads bottom row first; images here run top to bottom.
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inward: with height 5, rows 0 and 4, then 1 and 3; row 2 stays.
  for (int y = 0; y < _height / 2; ++y) {
    uint8_t* a = px.data() + static_cast<size_t>(y) * row;
    uint8_t* b = px.data() + static_cast<size_t>(_height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The frame is opaque; alpha left from blending would make the PNG see-through.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

}  // namespace engine
