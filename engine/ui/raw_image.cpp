#include "engine/ui/raw_image.hpp"

#include "engine/reflect/type_registry.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/ui_module.hpp"

namespace engine {

PAWTRAIL_REFLECT(engine::RawImage, "RawImage") {
  t.Base<Graphic>();
  t.Field("uvMin", &RawImage::uvMin);
  t.Field("uvMax", &RawImage::uvMax);
}

void RawImage::AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const {
  UiQuad q;
  q.rect = placement.ScreenRect();
  q.color = DrawColor();
  // A released texture is drawn as none rather than as garbage.
  if (_texture && out.Module().Textures().Find(_texture)) {
    q.texture = _texture;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
  }
  out.Add(q);
}

}  // namespace engine
