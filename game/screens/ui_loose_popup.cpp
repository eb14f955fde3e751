/*
 * Stops play on opening and, on Retry, closes itself and then asks for the current level; nothing
 * here changes the progression, so the number stays the same.
 */
#include "game/screens/ui_loose_popup.hpp"

#include "engine/reflect/type_builder.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/screens/level_end.hpp"

void UI_LoosePopup::OnOpen() { level_end::StopPlay(); }

void UI_LoosePopup::Retry() {
  if (_uiSystem) _uiSystem->Close();
  level_end::LoadCurrentLevel();
}

void UI_LoosePopup::Describe(engine::TypeBuilder<UI_LoosePopup>& t) {
  t.Base<Tessel::UIPanel>();
  t.Method("Retry", &UI_LoosePopup::Retry);
}

PAWTRAIL_REFLECT(UI_LoosePopup, "UI_LoosePopup") { UI_LoosePopup::Describe(t); }
