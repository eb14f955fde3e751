/*
 * Registers the base class of all systems, without authored fields.
 */
#include "framework/core/system.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Tessel::System, "Tessel.System") { t.Base<engine::Component>(); }
