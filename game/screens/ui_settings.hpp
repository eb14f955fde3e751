#pragma once
// The settings screen, over the start menu or the yard (their gear buttons): one row per player
// choice, the whole row a button that flips it, each showing its switch on or off (the words
// "On" and "Off" as well as the knob's side and the track's colour); "Done" or Escape closes it.
// A choice is stored and applied as it is tapped (UserSettings).
//
// `_rows` are the rows' objects in the order of UserSetting; each has a child "Switch" with the
// children "On" and "Off", of which the screen shows the one that matches the choice.
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/ui/ui_panel.hpp"
#include "game/settings/user_settings.hpp"

class UI_Settings : public Tessel::UIPanel {
 public:
  // Opens the screen on top of whatever is open.
  static UI_Settings* Show();

  void OnActivate() override;
  void OnDeactivate() override;
  void OnBackButton() override { Done(); }

  void Toggle(UserSetting setting);
  void ToggleSoundEffects() { Toggle(UserSetting::SoundEffects); }
  void ToggleMusic() { Toggle(UserSetting::Music); }
  void ToggleVibration() { Toggle(UserSetting::Vibration); }
  void ToggleColorBlindPalette() { Toggle(UserSetting::ColorBlindPalette); }
  void ToggleLargeText() { Toggle(UserSetting::LargeText); }
  void ToggleReducedMotion() { Toggle(UserSetting::ReducedMotion); }
  void Done();

  // Whether a row shows its choice as on (for tests and the bot).
  bool ShowsOn(UserSetting setting) const;
  // Shows every row's current choice.
  void Refresh();

  static void Describe(engine::TypeBuilder<UI_Settings>& t);

 private:
  engine::SceneObject* SwitchPart(UserSetting setting, const char* part) const;

  std::vector<engine::Ref<engine::SceneObject>> _rows;
};
