#pragma once
// What the surfaces draw in one frame, in drawing order: quads with a colour, an optional
// texture and rounded corners, and blur layers. Built without any graphics API, so headless runs
// and tests can read it; the GL pass turns it into draw calls.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/texture.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

class UiModule;

enum class UiQuadKind : uint8_t {
  Fill,  // colour times texture (or plain colour)
  Blur,  // a softened copy of everything drawn before it, times the colour
};

struct UiQuad {
  Rect rect;                // screen pixels
  // Texture coordinates at rect.min and at rect.max (0 to 1, v = 0 is the texture's first row
  // as uploaded); a font atlas keeps its rows top down, so its glyphs have uvMin.y > uvMax.y.
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  Color color;
  TextureId texture;        // none: the plain colour
  float cornerRadius = 0;   // pixels
  float blurRadius = 0;     // pixels, for Blur quads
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
