/*
 * Registers the abstract game-state system as a kind of System.
 */
#include "framework/levels/game_system_base.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Tessel::GameSystemBase, "Tessel.GameSystemBase") { t.Base<Tessel::System>(); }
