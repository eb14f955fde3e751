/*
 * Stops play through level_end when the popup opens, and replaces the popup with the yard screen
 * when NextLevel is called.
 */
#include "game/screens/ui_win_popup.hpp"

#include "engine/reflect/type_builder.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/screens/level_end.hpp"
#include "game/screens/ui_meta.hpp"

void UI_WinPopup::OnOpen() { level_end::StopPlay(); }

void UI_WinPopup::NextLevel() {
  if (!_uiSystem) return;
  // Close takes no panel, so it comes before UI_Meta is opened.
  _uiSystem->Close();
  _uiSystem->Open<UI_Meta>();
}

void UI_WinPopup::Describe(engine::TypeBuilder<UI_WinPopup>& t) {
  t.Base<Tessel::UIPanel>();
  t.Method("NextLevel", &UI_WinPopup::NextLevel);
}

PAWTRAIL_REFLECT(UI_WinPopup, "UI_WinPopup") { UI_WinPopup::Describe(t); }
