/*
 * Registers the component for reflection and exposes its wait as "_delay".
 */
#include "game/world/path_point.hpp"

#include "engine/reflect/type_builder.hpp"

void PathPoint::Describe(engine::TypeBuilder<PathPoint>& t) {
  t.Base<engine::Component>();
  t.Field("_delay", &PathPoint::_delay);
}

PAWTRAIL_REFLECT(PathPoint, "PathPoint") { PathPoint::Describe(t); }
