/*
 * Registers the marker class as a component type without fields.
 */
#include "framework/levels/scene_root.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Tessel::SceneRoot, "Tessel.SceneRoot") { t.Base<engine::Component>(); }
