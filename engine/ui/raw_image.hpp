#pragma once
// A rectangle showing a texture (a screen capture, for one), tinted by the element's colour.
// Without a texture it draws the plain colour. The texture is set by code, never authored; the
// image does not own it (whoever captured it releases it).
#include "engine/ui/graphic.hpp"
#include "engine/ui/texture.hpp"

namespace engine {

class RawImage : public Graphic {
 public:
  // The part of the texture shown, in texture coordinates.
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};

  TextureId Texture() const { return _texture; }
  void SetTexture(TextureId texture) { _texture = texture; }

  void AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const override;

 private:
  TextureId _texture;
};

}  // namespace engine
