#pragma once
// The game's coarse state and its pause flag. It follows the level loader: a load in progress is
// Loading, an instantiated level is Game (and its Level is initialised); nothing ever returns to
// MainMenu. While IsPaused is set the level's goal is not evaluated and the walker stands still.
//
//   auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
//   game->OnGamePaused.Add(this, [this] { Hide(); });
//   game->SetIsPaused(false);   // raises OnGameResumed, on every set
#include <cstdint>

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "framework/core/multicast_callback.hpp"
#include "framework/levels/game_system_base.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "framework/ui/ui_system.hpp"

class GameSystem : public Tessel::GameSystemBase {
 public:
  enum class State : int32_t { MainMenu = 0, Game = 1, Loading = 2 };

  Tessel::MulticastCallback<> OnGamePaused;
  Tessel::MulticastCallback<> OnGameResumed;
  // Raised by SetGameState before the new value is stored.
  Tessel::MulticastCallback<State> OnChangeState;

  bool IsPaused() const override { return _isPaused; }
  // Stores the flag, then raises OnGamePaused or OnGameResumed, also when it did not change.
  void SetIsPaused(bool value);
  State GameState() const { return _state; }
  void SetGameState(State value);
  bool IsInGame() const override { return _state == State::Game; }
  // The scene's main camera, taken when the game was loaded.
  engine::Camera* MainCamera() const { return _mainCamera.Get(); }
  // The current level root's transform; null before the first level.
  engine::Transform* GetLevelRoot() const;

  void OnCreate() override;
  void OnDestroy() override;
  void OnGameLoaded() override;
  void OnOpenPopup(Tessel::UIPanel* panel);
  void OnCloseAllPopups();
  void OnLevelInstantiated();
  void OnLevelLoaded();
  void OnLevelLoading();

 private:
  engine::Ref<Tessel::LevelLoaderSystemBase> _levelLoaderSystem;
  engine::Ref<Tessel::UISystem> _uiSystem;
  State _state = State::MainMenu;
  engine::Ref<engine::SceneObject> _levelRoot;  // its transform is the level root
  bool _isPaused = false;
  engine::Ref<engine::Camera> _mainCamera;
};
