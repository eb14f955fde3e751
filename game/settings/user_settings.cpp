/*
 * Keeps the choices in step between memory, the preferences store and the engine modules that act
 * on them. Load fills _values from the store and Set changes one entry; both then call Apply,
 * which reads _values, so the entry must be written first. IsOn works without the system by
 * reading the store with the same defaults.
 */
#include "game/settings/user_settings.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input_module.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/tween/tween_module.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui_module.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"

namespace {
// Entries are found by enum value. Were kCount raised without a new entry in kKeys, the added
// element would have a null key.
struct KeyAndDefault {
  const char* key;
  bool on;
};
// In the order of UserSetting.
constexpr KeyAndDefault kKeys[UserSettings::kCount] = {
    {"SoundEffects", true}, {"Music", true},     {"Vibration", true},
    {"ColorBlindPalette", false}, {"LargeText", false}, {"ReducedMotion", false},
};
}  // namespace

const char* UserSettings::KeyOf(UserSetting setting) { return kKeys[Index(setting)].key; }
bool UserSettings::DefaultOf(UserSetting setting) { return kKeys[Index(setting)].on; }

UserSettings* UserSettings::Get() { return Tessel::ServiceLocator::GetSystem<UserSettings>(); }

bool UserSettings::IsOn(UserSetting setting) {
  if (UserSettings* s = Get()) return s->Value(setting);
  return engine::Preferences::GetInt(KeyOf(setting), DefaultOf(setting) ? 1 : 0) != 0;
}

void UserSettings::OnCreate() { Load(); }

// Applies each choice but does not raise OnChanged, so a follower has to read the values itself
// after a reload.
void UserSettings::Load() {
  for (int i = 0; i < kCount; ++i) {
    auto s = static_cast<UserSetting>(i);
    _values[Index(s)] = engine::Preferences::GetInt(KeyOf(s), DefaultOf(s) ? 1 : 0) != 0;
    Apply(s);
  }
}

// OnChanged comes last, so a listener that calls Value or IsOn already sees the new choice, stored
// and applied.
void UserSettings::Set(UserSetting setting, bool on) {
  _values[Index(setting)] = on;
  engine::Preferences::SetInt(KeyOf(setting), on ? 1 : 0);
  Apply(setting);
  OnChanged.Invoke(setting, on);
}

void UserSettings::Apply(UserSetting setting) {
  const bool on = Value(setting);
  switch (setting) {
    case UserSetting::Vibration:
      if (auto* input = engine::Engine::Instance()->GetOrAddModule<engine::InputModule>()) input->SetHapticsEnabled(on);
      break;
    case UserSetting::ColorBlindPalette:
      engine::Engine::Instance()->UsePaletteSet(on ? kColourBlindSet : "");
      break;
    case UserSetting::LargeText:
      // Off sets the scale back to 1, so switching the choice on and off repeatedly does not
      // compound 1.3.
      engine::UiModule::Get().SetTextScale(on ? kLargeTextScale : 1);
      break;
    case UserSetting::ReducedMotion:
      engine::Tweens::Module().SetReducedMotion(on);
      break;
    default:
      // Sound and music belong to the audio mixer, which follows OnChanged.
      break;
  }
}

PAWTRAIL_REFLECT(UserSettings, "UserSettings") { t.Base<Tessel::System>(); }
