#pragma once
// What the surfaces draw in one frame, in drawing order: quads with a colour, an optional
// texture and rounded corners, and blur layers. Built without any graphics API, so headless runs
// and tests can read it; the GL pass (ui_pass.hpp) draws it.
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite_batch.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

class Texture;
class UiModule;

enum class UiQuadKind : uint8_t {
  Fill,  // colour times texture (or plain colour)
  Blur,  // a softened copy of everything drawn before it, times the colour
};

struct UiQuad {
  Rect rect;                  // screen pixels
  UvRect uv;                  // the part of the texture, (u0, v0) at its top-left corner
  Color color;
  // None: the plain colour. Shared, so a font atlas replaced while the list is built stays
  // alive until the list is drawn.
  std::shared_ptr<Texture> texture;
  float cornerRadius = 0;     // pixels
  float blurRadius = 0;       // pixels, for Blur quads
  UiQuadKind kind = UiQuadKind::Fill;
};

struct UiDrawList {
  std::vector<UiQuad> quads;
};

// Handed to each graphic while the list is built.
class DrawListBuilder {
 public:
  DrawListBuilder(UiDrawList& list, UiModule& module) : _list(list), _module(module) {}
  void Add(const UiQuad& quad) {
    if (quad.color.a > 0 && quad.rect.Width() > 0 && quad.rect.Height() > 0) _list.quads.push_back(quad);
  }
  UiModule& Module() const { return _module; }

 private:
  UiDrawList& _list;
  UiModule& _module;
};

}  // namespace engine
