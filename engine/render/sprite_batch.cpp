/*
 * Collects textured quads in pixel coordinates and draws them in the order they were added. Begin
 * sets the screen size and empties the queue, Draw and DrawQuad append vertices, and Flush uploads
 * them all at once and issues one draw call per run of quads with equal texture and clip. Runs
 * keep plain texture pointers, so a texture must live until Flush.
 */
#include "engine/render/sprite_batch.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/shaders.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {
// Rounds to the nearest step: 0.5 becomes 127.5 and then 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

// A single white pixel lets untextured quads use the same shader, where it leaves their colour
// unchanged.
SpriteBatch::SpriteBatch() : _white(Texture::Create(1, 1, {255, 255, 255, 255})) {}
SpriteBatch::~SpriteBatch() = default;

void SpriteBatch::Begin(int screenWidth, int screenHeight) {
  _width = screenWidth;
  _height = screenHeight;
  _vertices.clear();
  _runs.clear();
  _clip.reset();
  // Building needs a GL context, so it waits for one and is tried again at each Begin until it
  // succeeds.
  if (!_ready && gl::HasContext()) _ready = _program.Build(shaders::kSpriteVertex, shaders::kSpriteFragment, "sprites");
}

void SpriteBatch::Draw(Texture* texture, const ScreenRect& r, const Color& color, const UvRect& uv) {
  const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  DrawQuad(texture, corners, uv, color);
}

void SpriteBatch::DrawQuad(Texture* texture, const Vec2 c[4], const UvRect& uv, const Color& color) {
  if (!texture) texture = _white.get();
  // Only the last run can grow, which preserves painting order: textures A, B, A make three runs,
  // not two.
  if (_runs.empty() || _runs.back().texture != texture || _runs.back().clip.has_value() != _clip.has_value() ||
      (_clip && (_runs.back().clip->x != _clip->x || _runs.back().clip->y != _clip->y ||
                 _runs.back().clip->width != _clip->width || _runs.back().clip->height != _clip->height)))
    _runs.push_back({texture, _clip, _vertices.size(), 0});
  uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
  // Bottom corners take the lower rows of the texture part (v1), top corners the upper (v0).
  const SpriteVertex v[4] = {{c[0].x, c[0].y, uv.u0, uv.v1, r, g, b, a},
                             {c[1].x, c[1].y, uv.u1, uv.v1, r, g, b, a},
                             {c[2].x, c[2].y, uv.u1, uv.v0, r, g, b, a},
                             {c[3].x, c[3].y, uv.u0, uv.v0, r, g, b, a}};
  for (int i : {0, 1, 2, 0, 2, 3}) _vertices.push_back(v[i]);
  _runs.back().count += 6;
}

// Affects quads added from now on; those already queued keep the clip stored in their run. Flush
// does not reset it, but Begin does.
void SpriteBatch::SetClip(std::optional<ScreenRect> clip) { _clip = clip; }

void SpriteBatch::Flush() {
  if (_vertices.empty()) return;
  // Without GL the queue is still emptied, so it cannot grow from flush to flush.
  if (!_ready || !gl::HasContext()) {
    _vertices.clear();
    _runs.clear();
    return;
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _program.Use();
  glUniform2f(_program.Uniform("uScreenSize"), static_cast<float>(_width), static_cast<float>(_height));
  glUniform1i(_program.Uniform("uTexture"), 0);
  _vao.Bind();
  _buffer.Upload(_vertices.data(), _vertices.size() * sizeof(SpriteVertex));
  gl::FloatAttribute(0, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, x));
  gl::FloatAttribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, u));
  gl::FloatAttribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, r), 0, true, GL_UNSIGNED_BYTE);
  for (const Run& run : _runs) {
    if (run.clip) {
      glEnable(GL_SCISSOR_TEST);
      // Clip rectangles share GL's bottom-left origin and need no flip. Fractions are cut off, and
      // negative sizes become 0 because glScissor rejects them.
      glScissor(static_cast<GLint>(run.clip->x), static_cast<GLint>(run.clip->y),
                static_cast<GLsizei>(std::max(0.0f, run.clip->width)),
                static_cast<GLsizei>(std::max(0.0f, run.clip->height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    run.texture->Bind(0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    gl::NoteDrawCall();
  }
  // A scissor left on would also cut later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  _vertices.clear();
  _runs.clear();
}

}  // namespace engine
