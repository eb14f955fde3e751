/*
 * Registers the aspect type with reflection under its asset name.
 */
#include "framework/core/aspect_type.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Tessel::AspectType, "Tessel.AspectType") { t.Base<engine::Asset>(); }
