#include "engine/ui/raw_image.hpp"

#include "engine/reflect/type_builder.hpp"
#include "engine/ui/draw_list.hpp"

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
  if (_texture) {
    q.texture = _texture;
    // uvMin is the bottom-left corner; texture rows run top down.
    q.uv = {uvMin.x, 1 - uvMax.y, uvMax.x, 1 - uvMin.y};
  }
  out.Add(q);
}

}  // namespace engine
