#pragma once
// The game's state system as the framework sees it. The framework may not know the game's own
// GameSystem, so a Level asks this base (found through the ServiceLocator) whether play is on.
#include "framework/core/system.hpp"

namespace Tessel {

class GameSystemBase : public System {
 public:
  virtual bool IsPaused() const = 0;
  // In the playing state: neither a menu nor a load in progress.
  virtual bool IsInGame() const = 0;
};

}  // namespace Tessel
