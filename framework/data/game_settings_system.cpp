/*
 * Checks for the settings asset when the system is created and applies its frame-rate cap. With
 * force60Fps off the target rate is left as it was.
 */
#include "framework/data/game_settings_system.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"

namespace Tessel {

void GameSettingsSystem::OnCreate() {
  if (!settingsBase) {
    engine::Log::Error("GameSettingsSystem: no settings asset is set", this);
    return;
  }
  if (settingsBase->force60Fps) engine::Time::SetTargetFrameRate(60);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::GameSettingsSystem, "Tessel.GameSettingsSystem") {
  t.Base<Tessel::System>();
  t.Field("settingsBase", &Tessel::GameSettingsSystem::settingsBase);
}
