/*
 * Looks up the game-wide systems on each call, so each function does nothing when a system it
 * depends on is not found.
 */
#include "game/screens/level_end.hpp"

#include "engine/core/scene_object.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "game/player/follow_camera.hpp"
#include "game/rules/game_system.hpp"

namespace level_end {

void StopPlay() {
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  if (!game) return;
  game->SetIsPaused(true);
  // The pause is already set here, so a missing camera or FollowCamera does not prevent it.
  if (engine::Camera* camera = game->MainCamera())
    if (auto* follow = camera->GetComponent<FollowCamera>()) follow->SetEnabled(false);
}

void LoadCurrentLevel() {
  auto* progression = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>();
  // The number is read at the call, after whatever progress was made before it.
  if (progression && loader) loader->Load(progression->GetCurrentLevel());
}

}  // namespace level_end
