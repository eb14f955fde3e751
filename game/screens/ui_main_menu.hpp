#pragma once
// The start menu: its button (StartGame) loads the current level unless a level is already in
// the scene, and closes the menu; its gear button opens the settings screen.
#include "engine/reflect/type_registry.hpp"
#include "framework/ui/ui_panel.hpp"

class UI_MainMenu : public Tessel::UIPanel {
 public:
  void StartGame();
  // The gear button: the settings screen over the menu.
  void OpenSettings();

  static void Describe(engine::TypeBuilder<UI_MainMenu>& t);
};
