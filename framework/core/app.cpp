#include "framework/core/app.hpp"

#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"

namespace Tessel {

std::string App::SceneNameOf(const std::string& storedName) {
  size_t slash = storedName.find_last_of("/\\");
  std::string file = slash == std::string::npos ? storedName : storedName.substr(slash + 1);
  size_t dot = file.rfind('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

void App::OnCreate() { _serviceLocator = ServiceLocator::Instance(); }

void App::OnFrame() {
  // The locator may turn ready before or after this hook within a frame; either way this starts once.
  if (_gameLoaded || !_serviceLocator || !_serviceLocator->Isready()) return;
  _gameLoaded = true;
  StartRoutine(LoadGame());
}

engine::Routine App::LoadGame() {
  engine::Engine* engine = engine::Engine::Instance();
  const std::string sceneName = SceneNameOf(initialScene.SceneName());
  if (engine->SceneCount() == 1) {
    if (!engine->GetSceneByName(sceneName)) engine->LoadSceneAdditive(sceneName);
    co_await engine::NextFrame{};
  }
  engine::Scene* scene = engine->GetSceneByName(sceneName);
  if (!scene) {
    // Announcing a game that is not there would send every system on with nothing to stand on.
    engine::Log::Error("[Core] Initial scene " + sceneName + " is not loaded; the game is not announced", this);
    if (ServiceLocator* locator = _serviceLocator.Get()) locator->OnGameFailed();
    co_return;
  }
  engine->SetActiveScene(scene);
  engine::Log::Info("[Core] Game scene " + sceneName + " loaded and active");
  OnGameLoaded();
}

void App::OnGameLoaded() {
  if (ServiceLocator* locator = _serviceLocator.Get()) locator->OnGameLoaded();
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::App, "Tessel.App") {
  t.Base<engine::Component>();
  t.Field("initialScene", &Tessel::App::initialScene);
}
