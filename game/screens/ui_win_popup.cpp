#include "game/screens/ui_win_popup.hpp"

#include "engine/reflect/type_builder.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/screens/level_end.hpp"

void UI_WinPopup::OnOpen() { level_end::StopPlay(); }

void UI_WinPopup::NextLevel() {
  if (_uiSystem) _uiSystem->Close();
  // Until the home yard screen exists the next level starts straight away.
  level_end::LoadCurrentLevel();
}

void UI_WinPopup::Describe(engine::TypeBuilder<UI_WinPopup>& t) {
  t.Base<Tessel::UIPanel>();
  t.Method("NextLevel", &UI_WinPopup::NextLevel);
}

PAWTRAIL_REFLECT(UI_WinPopup, "UI_WinPopup") { UI_WinPopup::Describe(t); }
