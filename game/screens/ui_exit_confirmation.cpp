/*
 * Pauses the game while the question is shown and routes the two answers. Both close the panel,
 * but only No lifts the pause here; Yes goes on to the yard without touching it.
 */
#include "game/screens/ui_exit_confirmation.hpp"

#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/rules/game_system.hpp"
#include "game/screens/ui_meta.hpp"

void UI_ExitConfirmation::OnActivate() {
  if (auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>()) game->SetIsPaused(true);
}

void UI_ExitConfirmation::OnNoTap() {
  if (_uiSystem) _uiSystem->Close();
  if (auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>()) game->SetIsPaused(false);
}

void UI_ExitConfirmation::OnYesTap() {
  if (!_uiSystem) return;
  // Close names no panel, so it comes before Open, while the question is still up.
  _uiSystem->Close();
  _uiSystem->Open<UI_Meta>();
}

void UI_ExitConfirmation::Describe(engine::TypeBuilder<UI_ExitConfirmation>& t) {
  t.Base<Tessel::UIPanel>();
  t.Method("OnYesTap", &UI_ExitConfirmation::OnYesTap);
  t.Method("OnNoTap", &UI_ExitConfirmation::OnNoTap);
}

PAWTRAIL_REFLECT(UI_ExitConfirmation, "UI_ExitConfirmation") { UI_ExitConfirmation::Describe(t); }
