/*
 * Turns an image into a single quad: the placement's screen rectangle, the tinted colour and, for
 * the rounded shape, a radius converted to pixels.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_builder.hpp"
#include "engine/ui/draw_list.hpp"

namespace engine {

PAWTRAIL_REFLECT(engine::Image, "Image") {
  engine::RegisterEnum<ImageShape>({{"Solid", 0}, {"RoundedRect", 1}});
  t.Base<Graphic>();
  t.Field("shape", &Image::shape);
  t.Field("cornerRadius", &Image::cornerRadius);
}

void Image::AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const {
  UiQuad q;
  q.rect = placement.ScreenRect();
  q.color = DrawColor();
  if (shape == ImageShape::RoundedRect) {
    float pixels = cornerRadius * std::min(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
    // Never more than half the shorter side: a 100 by 40 pixel quad gets at most 20.
    q.cornerRadius = std::clamp(pixels, 0.0f, std::min(q.rect.Width(), q.rect.Height()) * 0.5f);
  }
  out.Add(q);
}

}  // namespace engine
