#include "game/rules/game_level.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(GameLevel, "GameLevel") { t.Base<Tessel::Level>(); }
