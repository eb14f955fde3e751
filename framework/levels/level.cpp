/*
 * Polls the level's goal during unpaused play and turns its change of status into one win or loss
 * reaction. The game system is looked up in OnCreate, and while that reference is empty OnFrame
 * does nothing, the reload key included.
 */
#include "framework/levels/level.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/levels/level_loader_system_base.hpp"

namespace Tessel {

void Level::OnCreate() { _gameSystem = ServiceLocator::GetSystem<GameSystemBase>(); }

void Level::Init() {
  if (goal) goal->Init();
}

void Level::OnFrame() {
  if (!_gameSystem || _gameSystem->IsPaused() || !_gameSystem->IsInGame()) return;
  // Once the goal has left Playing this block is skipped, which keeps the reactions from repeating
  // on later frames.
  if (goal && goal->Status() == GoalStatus::Playing) {
    goal->UpdateStatus();
    if (goal->Status() == GoalStatus::Fail) {
      OnLevelFail();
      engine::Log::Info("You fail!");
    } else if (goal->Status() == GoalStatus::Success) {
      OnLevelSucces();
      engine::Log::Info("You win!");
    }
  }
  // Debug: reload the current level.
  if (engine::Input::GetKeyDown(engine::Key::R)) {
    auto* progression = ServiceLocator::GetSystem<LinearProgressionSystem>();
    auto* loader = ServiceLocator::GetSystem<LevelLoaderSystemBase>();
    if (progression && loader) loader->Load(progression->GetCurrentLevel());
  }
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::Level, "Tessel.Level") {
  t.Base<engine::Component>();
  t.Field("goal", &Tessel::Level::goal);
}
