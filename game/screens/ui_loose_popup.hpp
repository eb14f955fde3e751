#pragma once
// The popup after a lost level (opened at once): it pauses the game and stops the camera
// following. Its button (Retry) loads the same level number again.
#include "engine/reflect/type_registry.hpp"
#include "framework/ui/ui_panel.hpp"

class UI_LoosePopup : public Tessel::UIPanel {
 public:
  void OnOpen() override;
  void Retry();

  static void Describe(engine::TypeBuilder<UI_LoosePopup>& t);
};
