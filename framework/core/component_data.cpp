/*
 * Registers the record's one field, `name`, with the reflection system.
 */
#include "framework/core/component_data.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Tessel::ComponentData, "Tessel.ComponentData") { t.Field("name", &Tessel::ComponentData::name); }
