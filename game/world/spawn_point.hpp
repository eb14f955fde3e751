#pragma once
// Marks where the walker starts: at creation it moves its object to
// GameSettings.playerSpawnPoint, the point the walker is placed at too.
#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"

class SpawnPoint : public engine::Component {
 public:
  void OnCreate() override;
};
