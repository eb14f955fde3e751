/*
 * Emits one blur quad covering the element's screen rectangle, with the radius scaled from
 * reference units by the canvas scale.
 */
#include "engine/ui/blur_layer.hpp"

#include <cmath>

#include "engine/reflect/type_builder.hpp"
#include "engine/ui/draw_list.hpp"

namespace engine {

PAWTRAIL_REFLECT(engine::BlurLayer, "BlurLayer") {
  t.Base<RawImage>();
  t.Field("blurRadius", &BlurLayer::blurRadius);
}

void BlurLayer::AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const {
  UiQuad q;
  q.kind = UiQuadKind::Blur;
  q.rect = placement.ScreenRect();
  q.color = DrawColor();
  // The absolute value keeps a negative canvas scale from flipping the sign of the radius.
  q.blurRadius = blurRadius * std::fabs(placement.canvasScale);
  out.Add(q);
}

}  // namespace engine
