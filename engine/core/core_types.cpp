// Registers the engine's own base classes, so content and references can name them.
#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(engine::SceneObject, "SceneObject") {}
PAWTRAIL_REFLECT(engine::Component, "Component") {}
PAWTRAIL_REFLECT(engine::Asset, "Asset") {}
