#pragma once
// Exposes the authored settings asset (in the game, its GameSettings) and applies the frame-rate
// cap once, at creation.
#include "engine/core/object.hpp"
#include "framework/core/system.hpp"
#include "framework/data/game_settings_base.hpp"

namespace Tessel {

class GameSettingsSystem : public System {
 public:
  engine::Ref<GameSettingsBase> settingsBase;

  GameSettingsBase* SettingsBase() const { return settingsBase.Get(); }

  void OnCreate() override;
};

}  // namespace Tessel
