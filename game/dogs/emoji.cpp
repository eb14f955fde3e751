/*
 * Registers the emoji's id, by which EmojisController finds it.
 */
#include "game/dogs/emoji.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Emoji, "Emoji") {
  t.Base<engine::Component>();
  t.Field("_id", &Emoji::_id);
}
