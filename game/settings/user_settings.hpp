#pragma once
// The player's own choices (sound, music, vibration, colour-blind palette, larger text, reduced
// motion), one integer key each in the preferences store (1 = on). Read from the store when the
// system is created; every Set writes its key and applies the choice at once, then raises
// OnChanged for those who follow it (the audio mixer, the settings screen).
//
//   auto* settings = UserSettings::Get();
//   settings->OnChanged.Add(this, [this](UserSetting s, bool on) { ... });
//   settings->Set(UserSetting::Music, false);
//
// Code that runs without the start-up scene's systems reads the store through IsOn.
#include <array>
#include <cstdint>

#include "framework/core/multicast_callback.hpp"
#include "framework/core/system.hpp"

enum class UserSetting : int32_t { SoundEffects, Music, Vibration, ColorBlindPalette, LargeText, ReducedMotion };

class UserSettings : public Tessel::System {
 public:
  static constexpr int kCount = 6;
  // The set of content/Palette.json that the colour-blind choice switches to.
  static constexpr const char* kColourBlindSet = "ColourBlindSafe";
  // The preferences key and its value when the player never chose.
  static const char* KeyOf(UserSetting setting);
  static bool DefaultOf(UserSetting setting);

  // The locator's UserSettings, or null when there is none (a test without the start-up scene).
  static UserSettings* Get();
  // The choice of the locator's system, else as stored, else the default.
  static bool IsOn(UserSetting setting);

  bool Value(UserSetting setting) const { return _values[Index(setting)]; }
  // Writes the key, applies the choice and raises OnChanged (also when the value is the same: a
  // screen that shows it can rely on one path).
  void Set(UserSetting setting, bool on);
  void Toggle(UserSetting setting) { Set(setting, !Value(setting)); }

  bool SoundEffects() const { return Value(UserSetting::SoundEffects); }
  bool Music() const { return Value(UserSetting::Music); }
  bool Vibration() const { return Value(UserSetting::Vibration); }
  bool ColorBlindPalette() const { return Value(UserSetting::ColorBlindPalette); }
  bool LargeText() const { return Value(UserSetting::LargeText); }
  bool ReducedMotion() const { return Value(UserSetting::ReducedMotion); }
  void SetSoundEffects(bool on) { Set(UserSetting::SoundEffects, on); }
  void SetMusic(bool on) { Set(UserSetting::Music, on); }
  void SetVibration(bool on) { Set(UserSetting::Vibration, on); }
  void SetColorBlindPalette(bool on) { Set(UserSetting::ColorBlindPalette, on); }
  void SetLargeText(bool on) { Set(UserSetting::LargeText, on); }
  void SetReducedMotion(bool on) { Set(UserSetting::ReducedMotion, on); }

  // How long a camera glide or scroll of `seconds` lasts for this player: shorter with reduced motion.
  static float MotionSeconds(float seconds) { return IsOn(UserSetting::ReducedMotion) ? seconds * kReducedMotionScale : seconds; }
  static constexpr float kReducedMotionScale = 0.25f;
  // Larger text: how far texts may grow.
  static constexpr float kLargeTextScale = 1.3f;

  // Reads every key again and applies them all (after the data folder changed, say).
  void Load();

  Tessel::MulticastCallback<UserSetting, bool> OnChanged;

  void OnCreate() override;

 private:
  static size_t Index(UserSetting s) { return static_cast<size_t>(s); }
  void Apply(UserSetting setting);
  std::array<bool, kCount> _values{};
};
