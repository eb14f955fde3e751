/*
 * Centres an object on its parent at creation, then lets its ancestors and the game settings
 * decide whether it survives.
 */
#include "game/world/placeholder.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"
#include "game/dogs/model_skin.hpp"
#include "game/rules/game_data.hpp"

void Placeholder::OnCreate() {
  transform().SetLocalPosition({0, 0, 0});
  if (!GetComponentInParent<ModelSkin>(true)) return;
  const GameSettings* settings = GameData::Settings();
  // Missing settings count as placeholders off, so under a ModelSkin the object then goes away
  // even with `hideOnPlay` off.
  const bool usePlaceholders = settings && settings->usePlaceholders;
  if (hideOnPlay || !usePlaceholders) engine::Destroy(&sceneObject());
}

void Placeholder::Describe(engine::TypeBuilder<Placeholder>& t) {
  t.Base<engine::Component>();
  t.Field("hideOnPlay", &Placeholder::hideOnPlay);
}

PAWTRAIL_REFLECT(Placeholder, "Placeholder") { Placeholder::Describe(t); }
