/*
 * Paints a rectangle showing a softened copy of what is already in the current framebuffer. Draw
 * shrinks the frame into _a, blurs it back and forth between _a and _b, then draws the result
 * through the tint into the frame it came from. Prepare readies the shaders and both targets, and
 * rebuilds the targets when the size or the GL context changes. If that fails, Draw returns false
 * having painted nothing.
 */
#include "engine/ui/frame_blur.hpp"

#include <algorithm>

namespace engine {

namespace {

// A triangle covering the viewport.
const char* const kFullScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Nine taps of a Gaussian (sigma of two taps) along uStep.
const char* const kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  const float w0 = 0.2270270, w1 = 0.1945946, w2 = 0.1216216, w3 = 0.0540541, w4 = 0.0162162;
  vec4 c = texture(uSource, vUv) * w0;
  c += (texture(uSource, vUv + uStep) + texture(uSource, vUv - uStep)) * w1;
  c += (texture(uSource, vUv + 2.0 * uStep) + texture(uSource, vUv - 2.0 * uStep)) * w2;
  c += (texture(uSource, vUv + 3.0 * uStep) + texture(uSource, vUv - 3.0 * uStep)) * w3;
  c += (texture(uSource, vUv + 4.0 * uStep) + texture(uSource, vUv - 4.0 * uStep)) * w4;
  fragColor = c;
}
)";

// The layer's rectangle (pixels), sampling the softened frame where it lies on the screen.
const char* const kCompositeVertex = R"(#version 300 es
uniform vec4 uRect;
uniform vec2 uScreenSize;
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vec2 p = mix(uRect.xy, uRect.zw, corner);
  vUv = p / uScreenSize;
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kCompositeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSource, vUv).rgb, 1.0) * uTint; }
)";

}  // namespace

FrameBlur::~FrameBlur() { Release(); }

void FrameBlur::Release() {
  // Names made in an earlier context went with it and may now belong to other objects, so they are
  // forgotten below without being deleted.
  if (gl::HasContext() && _generation == gl::ContextGeneration())
    for (Target* t : {&_a, &_b}) {
      if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
      if (t->texture) glDeleteTextures(1, &t->texture);
    }
  _a = _b = {};
  _width = _height = 0;
}

bool FrameBlur::Prepare(int width, int height) {
  if (_failed || !gl::HasContext()) return false;
  if (!_blur.IsValid() && !(_blur.Build(kFullScreenVertex, kBlurFragment, "ui blur") &&
                            _composite.Build(kCompositeVertex, kCompositeFragment, "ui blur composite"))) {
    _failed = true;
    return false;
  }
  if (_generation != gl::ContextGeneration()) {
    _a = _b = {};
    _width = _height = 0;
  }
  if (_a.fbo && width == _width && height == _height) return true;
  Release();
  _generation = gl::ContextGeneration();
  for (Target* t : {&_a, &_b}) {
    glGenTextures(1, &t->texture);
    glBindTexture(GL_TEXTURE_2D, t->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and this texture has a single level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Keeps taps past the border on the edge pixels instead of bringing in the opposite side of
    // the screen.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      _failed = true;
      Release();
      return false;
    }
  }
  _width = width;
  _height = height;
  return true;
}

bool FrameBlur::Draw(const Rect& rect, const Color& tint, float radius, int screenWidth, int screenHeight) {
  GLint frame = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
  const int w = std::max(1, screenWidth / kDownscale), h = std::max(1, screenHeight / kDownscale);
  const bool ready = Prepare(w, h);
  // Prepare may leave one of its own targets bound, so the frame goes back before either way out.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
  if (!ready) return false;

  glDisable(GL_BLEND);
  // A scissor box would also clip the blit and the blur passes, which work in the small targets'
  // coordinates.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  // The 3D view leaves back faces culled with its own winding, which would drop these triangles.
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(frame));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _a.fbo);
  glBlitFramebuffer(0, 0, screenWidth, screenHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);

  // Nine taps reach four steps out; two rounds each way widen the kernel by about 1.4.
  const float step = std::max(1.0f, radius / kDownscale / (4.0f * 1.4f));
  _vao.Bind();
  _blur.Use();
  glUniform1i(_blur.Uniform("uSource"), 0);
  glActiveTexture(GL_TEXTURE0);
  glViewport(0, 0, w, h);
  // Each round goes across from _a to _b, then vertically from _b to _a, so no pass reads the
  // texture it writes and the result ends in _a. Splitting the directions costs 9 + 9 fetches a
  // pixel rather than 81.
  for (int round = 0; round < 2; ++round) {
    glBindFramebuffer(GL_FRAMEBUFFER, _b.fbo);
    glBindTexture(GL_TEXTURE_2D, _a.texture);
    glUniform2f(_blur.Uniform("uStep"), step / static_cast<float>(w), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, _a.fbo);
    glBindTexture(GL_TEXTURE_2D, _b.texture);
    glUniform2f(_blur.Uniform("uStep"), 0, step / static_cast<float>(h));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    gl::NoteDrawCall();
    gl::NoteDrawCall();
  }

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
  glViewport(0, 0, screenWidth, screenHeight);
  glEnable(GL_BLEND);
  // Alpha has its own factors: a tint alpha of 0.5 over an opaque frame gives 0.5 + 1 * 0.5 = 1,
  // where weighting the source by itself would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _composite.Use();
  glBindTexture(GL_TEXTURE_2D, _a.texture);
  glUniform1i(_composite.Uniform("uSource"), 0);
  glUniform4f(_composite.Uniform("uRect"), rect.min.x, rect.min.y, rect.max.x, rect.max.y);
  glUniform2f(_composite.Uniform("uScreenSize"), static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glUniform4f(_composite.Uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::NoteDrawCall();
  // Blending stays on, and scissor, depth test and culling stay off; whatever draws next has to
  // set what it needs.
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

}  // namespace engine
