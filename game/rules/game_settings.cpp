/*
 * Registers the tuning asset with the type system, tying each authored field name to its member.
 */
#include "game/rules/game_settings.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(GameSettings, "GameSettings") {
  // These numbers repeat the enum's values in the header, so a mode added there needs its pair
  // here too. The enum is registered ahead of the gameMode field that uses it.
  engine::RegisterEnum<GameSettings::GameMode>({{"Leash", 0}, {"Breadcrumbs", 1}});
  t.Base<Tessel::GameSettingsBase>();
  t.Field("scrollSpeed", &GameSettings::scrollSpeed);
  t.Field("followCamera", &GameSettings::followCamera);
  t.Field("dogLifes", &GameSettings::dogLifes);
  t.Field("obstaclePauseOnTouch", &GameSettings::obstaclePauseOnTouch);
  t.Field("goalSaveDogsRange", &GameSettings::goalSaveDogsRange);
  t.Field("gameMode", &GameSettings::gameMode);
  t.Field("playerSpawnPoint", &GameSettings::playerSpawnPoint);
  t.Field("dogConfig", &GameSettings::dogConfig);
  t.Field("cookiesPerDogAndHour", &GameSettings::cookiesPerDogAndHour);
  t.Field("dogEscapeTime", &GameSettings::dogEscapeTime);
  t.Field("breadcrumbPrefab", &GameSettings::breadcrumbPrefab);
  t.Field("startScrollTime", &GameSettings::startScrollTime);
  t.Field("usePlaceholders", &GameSettings::usePlaceholders);
  t.Field("timeWarp", &GameSettings::timeWarp);
}
