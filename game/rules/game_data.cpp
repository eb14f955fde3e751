/*
 * Finds the settings and the player record through their systems and keeps them in static
 * references shared by all callers.
 */
#include "game/rules/game_data.hpp"

#include "framework/core/service_locator.hpp"
#include "framework/data/game_settings_system.hpp"
#include "framework/data/player_data_system.hpp"

engine::Ref<GameSettings> GameData::_gameSettings;
engine::Ref<Tessel::PlayerDataBase> GameData::_playerData;

// Gives null when the system is absent or the cast fails; the cache then stays empty, so the next
// call tries again.
GameSettings* GameData::Settings() {
  if (!_gameSettings)
    if (auto* system = Tessel::ServiceLocator::GetSystem<Tessel::GameSettingsSystem>())
      _gameSettings = dynamic_cast<GameSettings*>(system->SettingsBase());
  return _gameSettings.Get();
}

Tessel::PlayerDataBase* GameData::PlayerData() {
  if (!_playerData)
    if (auto* system = Tessel::ServiceLocator::GetSystem<Tessel::PlayerDataSystem>())
      _playerData = system->PlayerDataBase();
  return _playerData.Get();
}
