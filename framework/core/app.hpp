#pragma once
// The start-up component. It waits for the locator to be ready, brings in the initial game scene
// beside the start-up scene, makes it the active scene and announces OnGameLoaded to every
// system. When the game scene is already open (started from it while authoring) it announces at
// once; otherwise one frame passes between the load request and the announcement.
#include "engine/core/engine.hpp"
#include "framework/core/scene_field.hpp"
#include "framework/core/service_locator.hpp"

namespace Tessel {

class App : public engine::Component {
 public:
  SceneField initialScene;

  void OnCreate() override;
  void OnFrame() override;

  // The scene name within a stored scene name: "scenes/Game.json" gives "Game".
  static std::string SceneNameOf(const std::string& storedName);

 private:
  engine::Routine LoadGame();
  void OnGameLoaded();

  bool _gameLoaded = false;
  engine::Ref<ServiceLocator> _serviceLocator;
};

}  // namespace Tessel
