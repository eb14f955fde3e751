#include "engine/ui/ui_pass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.hpp"
#include "engine/ui/ui_module.hpp"

namespace engine {

namespace {

// A white disc filling the texture, with a one-texel smooth edge; big enough that a corner of a
// few hundred pixels keeps a crisp rim.
std::shared_ptr<Texture> MakeDisc(int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      float coverage = Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
      rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(coverage * 255));
    }
  return Texture::Create(size, size, std::move(rgba));
}

ScreenRect ToScreenRect(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }

}  // namespace

UiPass::UiPass(UiModule& module) : _module(module), _disc(MakeDisc(256)) {}
UiPass::~UiPass() = default;

void UiPass::DrawRounded(SpriteBatch& s, const UiQuad& q) {
  const float x0 = q.rect.min.x, y0 = q.rect.min.y, x1 = q.rect.max.x, y1 = q.rect.max.y;
  const float r = std::min(q.cornerRadius, std::min(q.rect.Width(), q.rect.Height()) * 0.5f);
  Texture* disc = _disc.get();
  const UvRect solid{0.5f, 0.5f, 0.5f, 0.5f};  // the disc's middle: fully covered
  // Quarters, in the disc's top-down texture rows.
  s.Draw(disc, ToScreenRect(x0, y1 - r, x0 + r, y1), q.color, {0, 0, 0.5f, 0.5f});
  s.Draw(disc, ToScreenRect(x1 - r, y1 - r, x1, y1), q.color, {0.5f, 0, 1, 0.5f});
  s.Draw(disc, ToScreenRect(x0, y0, x0 + r, y0 + r), q.color, {0, 0.5f, 0.5f, 1});
  s.Draw(disc, ToScreenRect(x1 - r, y0, x1, y0 + r), q.color, {0.5f, 0.5f, 1, 1});
  // The middle band and the two side bands between the corners.
  s.Draw(disc, ToScreenRect(x0 + r, y0, x1 - r, y1), q.color, solid);
  s.Draw(disc, ToScreenRect(x0, y0 + r, x0 + r, y1 - r), q.color, solid);
  s.Draw(disc, ToScreenRect(x1 - r, y0 + r, x1, y1 - r), q.color, solid);
}

void UiPass::DrawScreen(ScreenDrawContext& c) {
  const UiDrawList& list = _module.BuildDrawList();
  for (const UiQuad& q : list.quads) {
    if (q.kind == UiQuadKind::Blur) {
      c.sprites.Flush();  // the blur softens what is drawn so far
      if (_blur.Draw(q.rect, q.color, q.blurRadius, c.width, c.height)) continue;
      c.sprites.Draw(nullptr, ToScreenRect(q.rect.min.x, q.rect.min.y, q.rect.max.x, q.rect.max.y), q.color);
    } else if (q.cornerRadius > 0) {
      DrawRounded(c.sprites, q);
    } else {
      c.sprites.Draw(q.texture.get(), ToScreenRect(q.rect.min.x, q.rect.min.y, q.rect.max.x, q.rect.max.y), q.color,
                     q.uv);
    }
  }
  c.sprites.Flush();
  // Let go of this frame's textures (a released capture, an outgrown atlas) now rather than
  // at the next frame.
  _module.ReleaseDrawList();
}

}  // namespace engine
