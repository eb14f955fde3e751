/*
 * Reads and writes the debug options directly in the settings asset and the player record, keeping
 * no copy of its own. Each access looks up the owning system again through the service locator.
 * The setters raise no event; only Reset announces a change, through OnPropertyChanged.
 */
#include "framework/data/debug_options.hpp"

#include "engine/core/log.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/game_settings_system.hpp"
#include "framework/data/player_data_system.hpp"

namespace Tessel {

namespace {

// Null both when the system is not registered and when it has no asset, so callers need one check.
GameSettingsBase* Settings() {
  auto* system = ServiceLocator::GetSystem<GameSettingsSystem>();
  return system ? system->SettingsBase() : nullptr;
}

// Folds a missing system and a missing record into one null, as Settings() does.
PlayerDataBase* Record() {
  auto* system = ServiceLocator::GetSystem<PlayerDataSystem>();
  return system ? system->PlayerDataBase() : nullptr;
}

}  // namespace

DebugOptions& DebugOptions::Current() {
  static DebugOptions current;
  return current;
}

bool DebugOptions::Force60Fps() const {
  const GameSettingsBase* settings = Settings();
  return settings && settings->force60Fps;
}

void DebugOptions::SetForce60Fps(bool value) {
  GameSettingsBase* settings = Settings();
  if (!settings) {
    engine::Log::Error("DebugOptions: Force60Fps needs a GameSettingsSystem with its settings asset");
    return;
  }
  settings->force60Fps = value;
}

int DebugOptions::Levels() const {
  const PlayerDataBase* record = Record();
  return record ? record->level : 0;
}

void DebugOptions::SetLevels(int value) {
  PlayerDataBase* record = Record();
  if (!record) {
    engine::Log::Error("DebugOptions: Levels needs a PlayerDataSystem with its record");
    return;
  }
  record->level = value;
}

void DebugOptions::Reset() {
  PlayerDataBase* record = Record();
  if (!record) {
    engine::Log::Error("DebugOptions: Reset needs a PlayerDataSystem with its record");
    return;
  }
  record->ResetData();
  // Raised after the reset, so listeners that read the values back get the new ones.
  OnPropertyChanged("");
}

void DebugOptions::OnPropertyChanged(const std::string& propertyName) { PropertyChanged.Invoke(this, propertyName); }

}  // namespace Tessel
