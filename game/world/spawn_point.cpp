/*
 * Places its object once, at creation; without game settings the object stays where it was
 * authored.
 */
#include "game/world/spawn_point.hpp"

#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"
#include "game/rules/game_data.hpp"

void SpawnPoint::OnCreate() {
  if (const GameSettings* settings = GameData::Settings()) transform().SetPosition(settings->playerSpawnPoint);
}

PAWTRAIL_REFLECT(SpawnPoint, "SpawnPoint") { t.Base<engine::Component>(); }
