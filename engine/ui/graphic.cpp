/*
 * Offers the colour and pointer flag to authored content, leaves the runtime tint out of it, and
 * multiplies the two when drawing.
 */
#include "engine/ui/graphic.hpp"

#include "engine/reflect/type_builder.hpp"
#include "engine/ui/ui_module.hpp"

namespace engine {

PAWTRAIL_REFLECT(engine::Graphic, "Graphic") {
  t.Base<Component>();
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::DrawColor() const {
  return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
}

void Graphic::OnCreate() { UiModule::Get(); }

}  // namespace engine
