#pragma once
// The popup after a won level (opened 1.5 s after the win): it pauses the game and stops the
// camera following. Its button (NextLevel) goes on to the yard screen; the level number was
// already advanced by the win.
#include "engine/reflect/type_registry.hpp"
#include "framework/ui/ui_panel.hpp"

class UI_WinPopup : public Tessel::UIPanel {
 public:
  void OnOpen() override;
  void NextLevel();

  static void Describe(engine::TypeBuilder<UI_WinPopup>& t);
};
