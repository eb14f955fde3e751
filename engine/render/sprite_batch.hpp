#pragma once
// 2D quads in screen pixels, drawn over the 3D image: the joystick's discs, and the user
// interface's images and glyphs. Quads are drawn in the order given; consecutive quads with the
// same texture (and clip) share one draw call.
//
//   SpriteBatch& b = context.sprites;          // inside a ScreenPass
//   b.Draw(nullptr, {20, 20, 100, 40}, {0, 0, 0, 0.5f});      // plain colour
//   b.Draw(atlas, glyphRect, textColor, glyphUv);               // textured
//   (Renderer flushes after each pass; call Flush() to force drawing earlier.)
//
// Pixels have their origin at the bottom-left of the screen. A UvRect names a part of a texture
// with (u0, v0) at its top-left corner, in the texture's top-to-bottom row order.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/gl_buffer.hpp"
#include "engine/render/gl_shader.hpp"

namespace engine {

class Texture;

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // (x, y): bottom-left corner
};

struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class SpriteBatch {
 public:
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Starts a run of quads over a screen of this size; sets blending and drops depth testing.
  void Begin(int screenWidth, int screenHeight);
  // `texture` null draws the plain colour.
  void Draw(Texture* texture, const ScreenRect& rect, const Color& color, const UvRect& uv = {});
  // Any four corners (bottom-left, bottom-right, top-right, top-left), e.g. rotated quads.
  void DrawQuad(Texture* texture, const Vec2 corners[4], const UvRect& uv, const Color& color);
  // Only pixels inside the rectangle are touched until the clip is cleared (nullopt).
  void SetClip(std::optional<ScreenRect> clip);
  void Flush();
  size_t QueuedQuads() const { return _vertices.size() / 6; }

 private:
  struct SpriteVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  struct Run {
    Texture* texture;
    std::optional<ScreenRect> clip;
    size_t first, count;
  };
  std::vector<SpriteVertex> _vertices;
  std::vector<Run> _runs;
  std::optional<ScreenRect> _clip;
  int _width = 0, _height = 0;
  gl::Program _program;
  gl::Buffer _buffer;
  gl::VertexArray _vao;
  std::shared_ptr<Texture> _white;
  bool _ready = false;
};

}  // namespace engine
