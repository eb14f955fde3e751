#include "framework/levels/level.hpp"

#include "engine/core/log.hpp"
#include "framework/core/service_locator.hpp"

namespace Tessel {

void Level::OnCreate() { _gameSystem = ServiceLocator::GetSystem<GameSystemBase>(); }

void Level::Init() {
  if (goal) goal->Init();
}

void Level::OnFrame() {
  if (!_gameSystem || _gameSystem->IsPaused() || !_gameSystem->IsInGame()) return;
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
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::Level, "Tessel.Level") {
  t.Base<engine::Component>();
  t.Field("goal", &Tessel::Level::goal);
}
