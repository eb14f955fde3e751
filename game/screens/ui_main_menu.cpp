/*
 * Starts play from the menu, loading a level only when the scene has none, and passes the gear
 * button on to the settings screen.
 */
#include "game/screens/ui_main_menu.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/levels/level.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/screens/level_end.hpp"
#include "game/screens/ui_settings.hpp"

void UI_MainMenu::StartGame() {
  engine::SceneObject* root = engine::SceneObject::FindWithTag("Level");
  // The tag alone is not enough: a tagged object without a Level component still leads to a load.
  if (!root || !root->GetComponent<Tessel::Level>()) level_end::LoadCurrentLevel();
  if (_uiSystem) _uiSystem->Close();
}

void UI_MainMenu::OpenSettings() { UI_Settings::Show(); }

void UI_MainMenu::Describe(engine::TypeBuilder<UI_MainMenu>& t) {
  t.Base<Tessel::UIPanel>();
  t.Method("StartGame", &UI_MainMenu::StartGame);
  t.Method("OpenSettings", &UI_MainMenu::OpenSettings);
}

PAWTRAIL_REFLECT(UI_MainMenu, "UI_MainMenu") { UI_MainMenu::Describe(t); }
