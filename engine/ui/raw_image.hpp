#pragma once
// A rectangle showing a texture (a screen capture, for one), tinted by the element's colour.
// Without a texture it draws the plain colour. The texture is set by code, never authored; the
// image shares it, so a capture is freed once neither its owner nor the image holds it.
#include <memory>

#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class RawImage : public Graphic {
 public:
  // The part of the texture shown, as fractions of it from its bottom-left corner.
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};

  const std::shared_ptr<engine::Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<engine::Texture> texture) { _texture = std::move(texture); }

  void AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const override;

 private:
  std::shared_ptr<engine::Texture> _texture;
};

}  // namespace engine
