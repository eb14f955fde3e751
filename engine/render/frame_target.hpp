#pragma once
// The off-screen image a frame is drawn into (colour texture and depth buffer at screen size).
// Drawing off screen keeps captures exact even when the window is hidden or covered; the image is
// copied to the window when the frame is presented.
#include <cstdint>
#include <vector>

#include "engine/render/gl.hpp"

namespace engine {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // (Re)creates the buffers when the size changed; binds the target for drawing.
  bool Begin(int width, int height);
  // Copies the image to the window's framebuffer.
  void BlitToWindow(int windowWidth, int windowHeight) const;
  // The pixels as RGBA, rows top to bottom.
  std::vector<uint8_t> ReadPixels() const;
  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  void Release();
  GLuint _fbo = 0, _color = 0, _depth = 0;
  uint32_t _generation = 0;
  int _width = 0, _height = 0;
};

}  // namespace engine
