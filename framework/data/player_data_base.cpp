/*
 * Resets the player record in place and registers its fields, and those of a saved dog, with the
 * type registry that PlayerDataSystem's reading and writing work from.
 */
#include "framework/data/player_data_base.hpp"

#include "engine/reflect/type_builder.hpp"

namespace Tessel {

void PlayerDataBase::ResetData() {
  level = 0;
  // With the flag cleared, PlayerDataSystem::OnUpdate does not write the reset values; they reach
  // the file with the next Save().
  _dirty = false;
  savedDogs.clear();
  cookies = 0;
  metaUpdateTimestamp = -1;
}

}  // namespace Tessel

// Field order is the order of the keys in "player_data.json".
PAWTRAIL_REFLECT(Tessel::PlayerDataBase::SavedDogs, "Tessel.PlayerDataBase.SavedDogs") {
  t.Field("breed", &Tessel::PlayerDataBase::SavedDogs::breed);
  t.Field("skin", &Tessel::PlayerDataBase::SavedDogs::skin);
}

PAWTRAIL_REFLECT(Tessel::PlayerDataBase, "Tessel.PlayerDataBase") {
  t.Base<engine::Asset>();
  t.Field("level", &Tessel::PlayerDataBase::level);
  t.Field("savedDogs", &Tessel::PlayerDataBase::savedDogs);
  t.Field("cookies", &Tessel::PlayerDataBase::cookies);
  t.Field("metaUpdateTimestamp", &Tessel::PlayerDataBase::metaUpdateTimestamp);
}
