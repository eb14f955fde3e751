/*
 * Keeps a button's tint in step with its state and turns a click into calls. SetInteractable,
 * SetPressed and OnCreate end in ApplyLook, which picks the tint from the two flags; writing a
 * field directly changes no tint until ApplyLook next runs. Click reads the flags but changes
 * neither.
 */
#include "engine/ui/button.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/ui/ui_module.hpp"

namespace engine {

PAWTRAIL_REFLECT(engine::Button, "Button") {
  t.Base<Component>();
  t.Field("onClick", &Button::onClick);
  t.Field("interactable", &Button::interactable);
  t.Field("focusable", &Button::focusable);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("normalTint", &Button::normalTint);
  t.Field("pressedTint", &Button::pressedTint);
  t.Field("disabledTint", &Button::disabledTint);
}

void Button::OnCreate() {
  UiModule::Get();
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyLook();
}

void Button::OnDeactivate() { SetPressed(false); }

void Button::SetInteractable(bool value) {
  interactable = value;
  // Dropped here so that enabling the button again shows the normal tint, not a press left over
  // from before.
  if (!value) _pressed = false;
  ApplyLook();
}

void Button::SetPressed(bool pressed) {
  _pressed = pressed && interactable;
  ApplyLook();
}

void Button::ApplyLook() {
  if (Graphic* g = targetGraphic.Get()) g->SetTint(!interactable ? disabledTint : _pressed ? pressedTint : normalTint);
}

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  UiModule::Get().NotifyClick(*this);
  for (const BoundOperation& op : onClick) op.Invoke(this);
  // A listener may add or remove listeners; this click calls those present when it began.
  auto listeners = _listeners;
  for (auto& l : listeners) l();
}

}  // namespace engine
