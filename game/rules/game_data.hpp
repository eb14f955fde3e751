#pragma once
// Static access to what every gameplay part reads: the tuning asset and the player record. Each
// is fetched from its system on first use and cached; an empty cache (never fetched, or the
// asset destroyed) is fetched again.
//
//   float speed = GameData::Settings()->dogConfig.maxSpeed;
#include "engine/core/object.hpp"
#include "framework/data/player_data_base.hpp"
#include "game/rules/game_settings.hpp"

class GameData {
 public:
  GameData() = delete;

  // Null when the settings system's asset is not a GameSettings.
  static GameSettings* Settings();
  static Tessel::PlayerDataBase* PlayerData();

 private:
  static engine::Ref<GameSettings> _gameSettings;
  static engine::Ref<Tessel::PlayerDataBase> _playerData;
};
