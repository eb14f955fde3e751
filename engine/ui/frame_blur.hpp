#pragma once
// The blur layer's look on the GPU: the frame drawn so far is shrunk to a quarter, softened with
// a separable Gaussian (twice each way), and laid back over the layer's rectangle times its
// colour. Called from the interface's screen pass between sprite flushes; it leaves the frame's
// framebuffer bound and the viewport on the whole screen.
#include "engine/render/gl.hpp"
#include "engine/render/gl_buffer.hpp"
#include "engine/render/gl_shader.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

class FrameBlur {
 public:
  FrameBlur() = default;
  ~FrameBlur();
  FrameBlur(const FrameBlur&) = delete;
  FrameBlur& operator=(const FrameBlur&) = delete;

  // False when the GPU cannot do it (no context, shaders refused); draw a translucent layer then.
  bool Draw(const Rect& rect, const Color& tint, float blurRadiusPixels, int screenWidth, int screenHeight);

 private:
  struct Target {
    GLuint fbo = 0, texture = 0;
  };
  bool Prepare(int width, int height);
  void Release();

  static constexpr int kDownscale = 4;
  gl::Program _blur, _composite;
  gl::VertexArray _vao;  // no attributes: corners come from gl_VertexID
  Target _a, _b;
  int _width = 0, _height = 0;
  uint32_t _generation = 0;
  bool _failed = false;
};

}  // namespace engine
