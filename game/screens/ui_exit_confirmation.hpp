#pragma once
// "Leave the walk?" behind the HUD's back button (and Escape on a desktop): it pauses the game
// each time it is shown; yes goes to the yard screen, no (or Escape again) returns to play.
#include "engine/reflect/type_registry.hpp"
#include "framework/ui/ui_panel.hpp"

class UI_ExitConfirmation : public Tessel::UIPanel {
 public:
  void OnActivate() override;
  void OnYesTap();
  void OnNoTap();
  // Escape: stay.
  void OnBackButton() override { OnNoTap(); }

  static void Describe(engine::TypeBuilder<UI_ExitConfirmation>& t);
};
