/*
 * Turns the level loader's callbacks into the game's state and takes each level through its
 * opening. Instantiation finds the tagged level, initialises it and remembers its root; the later
 * loaded callback uses that root to start the camera scroll. The pause flag is independent of the
 * state and changes only through its setter.
 */
#include "game/rules/game_system.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/level.hpp"
#include "game/rules/game_level.hpp"

void GameSystem::SetIsPaused(bool value) {
  _isPaused = value;
  if (value)
    OnGamePaused.Invoke();
  else
    OnGameResumed.Invoke();
}

// A listener that reads GameState() still gets the old value and receives the new one as its
// argument. Setting the current state again raises nothing.
void GameSystem::SetGameState(State value) {
  if (value != _state) OnChangeState.Invoke(value);
  _state = value;
}

engine::Transform* GameSystem::GetLevelRoot() const { return _levelRoot ? &_levelRoot->transform() : nullptr; }

void GameSystem::OnCreate() {
  _levelLoaderSystem = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>();
  _uiSystem = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  if (_uiSystem) {
    // Callbacks are added under `this`, the key OnDestroy removes them by, so a subscription added
    // here needs its removal there.
    _uiSystem->OnOpen.Add(this, [this](Tessel::UIPanel* panel) { OnOpenPopup(panel); });
    _uiSystem->OnCloseAll.Add(this, [this] { OnCloseAllPopups(); });
  }
  if (_levelLoaderSystem) {
    _levelLoaderSystem->OnLevelInstantiated.Add(this, [this] { OnLevelInstantiated(); });
    _levelLoaderSystem->OnLevelLoaded.Add(this, [this] { OnLevelLoaded(); });
    _levelLoaderSystem->OnLevelLoading.Add(this, [this] { OnLevelLoading(); });
  }
}

// The loader and the panel system may outlive this system; they must not call into it after.
void GameSystem::OnDestroy() {
  if (_uiSystem) {
    _uiSystem->OnOpen.Remove(this);
    _uiSystem->OnCloseAll.Remove(this);
  }
  if (_levelLoaderSystem) {
    _levelLoaderSystem->OnLevelInstantiated.Remove(this);
    _levelLoaderSystem->OnLevelLoaded.Remove(this);
    _levelLoaderSystem->OnLevelLoading.Remove(this);
  }
}

void GameSystem::OnGameLoaded() { _mainCamera = engine::Camera::Main(); }

void GameSystem::OnOpenPopup(Tessel::UIPanel* /*panel*/) {}

void GameSystem::OnCloseAllPopups() {}

// Written straight to the field, as in OnLevelInstantiated: OnChangeState is raised by
// SetGameState alone.
void GameSystem::OnLevelLoading() { _state = State::Loading; }

void GameSystem::OnLevelInstantiated() {
  _state = State::Game;
  engine::SceneObject* root = engine::Engine::Instance()->FindWithTag("Level");
  Tessel::Level* level = root ? root->GetComponent<Tessel::Level>() : nullptr;
  if (!level) {
    engine::Log::Error("GameSystem: the new level has no object tagged \"Level\" with a Level component");
    return;
  }
  level->Init();
  // Stored after Init, so code running inside Init does not yet get the new level from
  // GetLevelRoot().
  _levelRoot = &level->sceneObject();
}

void GameSystem::OnLevelLoaded() {
  if (!_levelRoot) return;
  // Init works on any Level, but the scroll belongs to GameLevel, so another kind of level opens
  // without it.
  if (auto* level = _levelRoot->GetComponent<GameLevel>()) level->ScrollCamera();
}

PAWTRAIL_REFLECT(GameSystem, "GameSystem") { t.Base<Tessel::GameSystemBase>(); }
