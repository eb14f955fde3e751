/*
 * Connects a scene's user interface to the UISystem when it is created, and tells the type
 * registry which image references can be authored.
 */
#include "framework/ui/ui_root.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_panel.hpp"
#include "framework/ui/ui_system.hpp"

namespace Tessel {

void UiRoot::OnCreate() {
  _uiSystem = ServiceLocator::GetSystem<UISystem>();
  // Without a UISystem nothing is registered, and the panels below cannot be opened by class.
  if (!_uiSystem) return;
  for (UIPanel* panel : sceneObject().GetComponentsInChildren<UIPanel>(true)) _uiSystem->Register(panel);
  _uiSystem->SetRoot(this);
}

void UiRoot::Describe(engine::TypeBuilder<UiRoot>& t) {
  t.Base<engine::Component>();
  t.Field("_fadeImage", &UiRoot::_fadeImage);
  t.Field("_screenShotImage", &UiRoot::_screenShotImage);
  t.Field("_blurImage", &UiRoot::_blurImage);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::UiRoot, "Tessel.UiRoot") { Tessel::UiRoot::Describe(t); }
