/*
 * Ties a panel to its canvas and the panel system, from optional opening on the first frame to
 * unregistering on destruction, with one-frame waits standing in for animations.
 */
#include "framework/ui/ui_panel.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_system.hpp"

namespace Tessel {

void UIPanel::OnCreate() {
  _canvas = GetComponent<engine::Canvas>();
  _uiSystem = ServiceLocator::GetSystem<UISystem>();
}

void UIPanel::OnFirstFrame() {
  if (autoOpen && _uiSystem) _uiSystem->Open(this);
}

void UIPanel::OnDestroy() {
  if (_uiSystem) _uiSystem->Unregister(this);
}

// Without a canvas the order reads as 0 and setting it has no effect.
int UIPanel::GetSortOrder() const { return _canvas ? _canvas->SortingOrder() : 0; }

void UIPanel::SetSortOrder(int order) {
  if (_canvas) _canvas->SetSortingOrder(order);
}

engine::Routine UIPanel::PlayInAnimations() {
  co_await engine::NextFrame{};
  OnInAnimationFinished();
}

// The system's Close runs first and the object is deactivated last, even when there is no panel
// system.
engine::Routine UIPanel::PlayOutAnimation() {
  co_await engine::NextFrame{};
  if (_uiSystem) _uiSystem->Close();
  sceneObject().SetActive(false);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::UIPanel, "Tessel.UIPanel") {
  t.Base<engine::Component>();
  t.Field("detectClickOutside", &Tessel::UIPanel::detectClickOutside);
  t.Field("blackCurtain", &Tessel::UIPanel::blackCurtain);
  t.Field("autoOpen", &Tessel::UIPanel::autoOpen);
  t.Field("blurBackground", &Tessel::UIPanel::blurBackground);
}
