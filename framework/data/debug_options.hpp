#pragma once
// The options of the in-game debug options panel (DebugOptionsPanel), by category:
//
//   "Base Settings"  Force60Fps  force60Fps of the settings asset of GameSettingsSystem. The cap
//                                itself is applied only when that system is created, so changing
//                                it here does not change the frame rate of the running game.
//   "Player Data"    Levels      level of the player record of PlayerDataSystem
//                    Reset       PlayerDataBase::ResetData() on that record (not saved), then
//                                PropertyChanged with an empty name: every value may have changed
//
// PropertyChanged tells the panel to read the values again. Without the system an option needs,
// reading gives false or 0 and writing logs an error and changes nothing.
#include <string>

#include "framework/core/multicast_callback.hpp"

namespace Tessel {

class DebugOptions {
 public:
  static constexpr const char* BASE_SETTINGS_CATEGORY = "Base Settings";
  static constexpr const char* PLAYER_DATA_CATEGORY = "Player Data";

  // The one instance, made on first use; it lives for the process.
  static DebugOptions& Current();

  // Sender, property name; an empty name stands for every property.
  MulticastCallback<DebugOptions*, const std::string&> PropertyChanged;

  bool Force60Fps() const;
  void SetForce60Fps(bool value);
  int Levels() const;
  void SetLevels(int value);
  void Reset();

  void OnPropertyChanged(const std::string& propertyName);

 private:
  DebugOptions() = default;
};

}  // namespace Tessel
