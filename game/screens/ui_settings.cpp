/*
 * Mirrors the player's choices in the On and Off objects of each row. A tap goes through Toggle to
 * UserSettings, whose OnChanged calls Refresh while the screen is active. Refresh reads every
 * choice afresh, so the panel holds no copy that could go stale.
 */
#include "game/screens/ui_settings.hpp"

#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_system.hpp"

// Returns null when there is no UI system or the panel did not open.
UI_Settings* UI_Settings::Show() {
  auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  UI_Settings* panel = ui ? ui->Open<UI_Settings>() : nullptr;
  // The panel's own hooks come a frame later; the rows are right from the first frame drawn.
  if (panel) panel->Refresh();
  return panel;
}

void UI_Settings::OnActivate() {
  if (UserSettings* s = UserSettings::Get()) {
    // Removing first leaves a single subscription if activation runs twice. The callback captures
    // this, so OnDeactivate has to take it out again.
    s->OnChanged.Remove(this);
    s->OnChanged.Add(this, [this](UserSetting, bool) { Refresh(); });
  }
  Refresh();
}

void UI_Settings::OnDeactivate() {
  if (UserSettings* s = UserSettings::Get()) s->OnChanged.Remove(this);
}

void UI_Settings::Toggle(UserSetting setting) {
  if (UserSettings* s = UserSettings::Get()) s->Toggle(setting);
  // Covers a panel that is not subscribed to OnChanged at the moment.
  Refresh();
}

void UI_Settings::Done() {
  // Close names no panel, so it is called only when the UI system returns a UI_Settings.
  if (_uiSystem && _uiSystem->Get<UI_Settings>()) _uiSystem->Close();
}

// The enum value is the row index: Music is 1, so its parts are _rows[1] and the child path
// "Switch/On" or "Switch/Off". A missing row or child gives null, which Refresh skips and ShowsOn
// reports as off.
engine::SceneObject* UI_Settings::SwitchPart(UserSetting setting, const char* part) const {
  const size_t i = static_cast<size_t>(setting);
  engine::SceneObject* row = i < _rows.size() ? _rows[i].Get() : nullptr;
  engine::Transform* t = row ? row->transform().Find(std::string("Switch/") + part) : nullptr;
  return t ? &t->sceneObject() : nullptr;
}

bool UI_Settings::ShowsOn(UserSetting setting) const {
  engine::SceneObject* on = SwitchPart(setting, "On");
  return on && on->ActiveSelf();
}

void UI_Settings::Refresh() {
  for (int i = 0; i < UserSettings::kCount; ++i) {
    const auto setting = static_cast<UserSetting>(i);
    const bool value = UserSettings::IsOn(setting);
    if (engine::SceneObject* on = SwitchPart(setting, "On")) on->SetActive(value);
    if (engine::SceneObject* off = SwitchPart(setting, "Off")) off->SetActive(!value);
  }
}

void UI_Settings::Describe(engine::TypeBuilder<UI_Settings>& t) {
  t.Base<Tessel::UIPanel>();
  t.Field("_rows", &UI_Settings::_rows);
  t.Method("ToggleSoundEffects", &UI_Settings::ToggleSoundEffects);
  t.Method("ToggleMusic", &UI_Settings::ToggleMusic);
  t.Method("ToggleVibration", &UI_Settings::ToggleVibration);
  t.Method("ToggleColorBlindPalette", &UI_Settings::ToggleColorBlindPalette);
  t.Method("ToggleLargeText", &UI_Settings::ToggleLargeText);
  t.Method("ToggleReducedMotion", &UI_Settings::ToggleReducedMotion);
  t.Method("Done", &UI_Settings::Done);
}

PAWTRAIL_REFLECT(UI_Settings, "UI_Settings") { UI_Settings::Describe(t); }
