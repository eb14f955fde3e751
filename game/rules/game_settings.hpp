#pragma once
// The game's tuning data asset, authored in content/Data/GameSettings.json, exposed by the
// GameSettingsSystem and read through GameData::Settings(). Shared and read-only at run time.
#include <cstdint>

#include "engine/core/content.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/data/game_settings_base.hpp"
#include "game/dogs/dog.hpp"

class GameSettings : public Tessel::GameSettingsBase {
 public:
  enum class GameMode : int32_t { Leash = 0, Breadcrumbs = 1 };

  float scrollSpeed = 1;
  bool followCamera = false;
  int32_t dogLifes = 1;
  float obstaclePauseOnTouch = 1.5f;  // seconds
  // Percentages of the level's dogs to bring home: x lowest, y highest (exclusive).
  engine::Vec2Int goalSaveDogsRange;
  GameMode gameMode = GameMode::Leash;
  engine::Vec3 playerSpawnPoint;
  Dog::DogConfig dogConfig;
  float cookiesPerDogAndHour = 5;
  float dogEscapeTime = 10;  // minutes
  engine::Ref<engine::SceneObject> breadcrumbPrefab;
  float startScrollTime = 3;  // seconds
  bool usePlaceholders = false;
  float timeWarp = 1;
};
