/*
 * Registers the component for reflection and exposes its list of points as "_points".
 */
#include "game/world/path_folllow.hpp"

#include "engine/reflect/type_builder.hpp"

void PathFolllow::Describe(engine::TypeBuilder<PathFolllow>& t) {
  t.Base<engine::Component>();
  t.Field("_points", &PathFolllow::_points);
}

PAWTRAIL_REFLECT(PathFolllow, "PathFolllow") { PathFolllow::Describe(t); }
