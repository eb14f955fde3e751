/*
 * Works out how many screen pixels one reference unit takes and how large a surface is in those
 * units. It climbs to the outermost canvas and asks the module for the screen size on each call,
 * so a resize shows up at the next call.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/ui/ui_module.hpp"

namespace engine {

PAWTRAIL_REFLECT(engine::Canvas, "Canvas") {
  t.Base<Component>();
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("referenceResolution", &Canvas::referenceResolution);
}

Canvas* Canvas::ParentCanvas() const {
  SceneObject* parent = sceneObject().Parent();
  return parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
}

float Canvas::ScaleFactorFor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // A 540 x 1200 screen against 1080 x 1920 gives min(0.5, 0.625) = 0.5, and Size() is then 1080 x
  // 2400: the spare room goes to the height.
  return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  while (const Canvas* up = root->ParentCanvas()) root = up;
  return root->ScaleFactorFor(UiModule::Get().ScreenSize());
}

Vec2 Canvas::Size() const {
  float s = ScaleFactor();
  Vec2 screen = UiModule::Get().ScreenSize();
  return s > 0 ? screen / s : Vec2{};
}

// The module joins the loop as soon as there is an interface to draw.
void Canvas::OnCreate() { UiModule::Get(); }

void Canvas::OnActivate() { ActiveList<Canvas>::Add(this, _activeSlot); }
void Canvas::OnDeactivate() { ActiveList<Canvas>::Remove(this, _activeSlot); }

}  // namespace engine
