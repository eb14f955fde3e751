#pragma once
// The component on the root object of every level (tagged "Level"). While the game is in play
// and not paused it has the goal evaluate itself each frame and reacts once when the goal is
// won or lost; the game's concrete level supplies the reactions. The key R reloads the current
// level (a debug key), under the same condition.
#include "engine/core/component.hpp"
#include "framework/levels/game_system_base.hpp"
#include "framework/levels/goal.hpp"

namespace Tessel {

class Level : public engine::Component {
 public:
  // Authored on the level's template; must be set.
  engine::Ref<Goal> goal;

  virtual void End() = 0;
  virtual void OnLevelSucces() = 0;
  virtual void OnLevelFail() = 0;
  void OnCreate() override;
  // Called by the game system when the level has been instantiated.
  virtual void Init();
  void OnFrame() override;

 protected:
  engine::Ref<GameSystemBase> _gameSystem;
};

}  // namespace Tessel
