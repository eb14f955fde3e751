/*
 * Registers the settings asset class and its one field over engine::Asset.
 */
#include "framework/data/game_settings_base.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Tessel::GameSettingsBase, "Tessel.GameSettingsBase") {
  t.Base<engine::Asset>();
  t.Field("force60Fps", &Tessel::GameSettingsBase::force60Fps);
}
