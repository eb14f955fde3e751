/*
 * Registers the goal asset type and the names of its statuses.
 */
#include "framework/levels/goal.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(Tessel::Goal, "Tessel.Goal") {
  engine::RegisterEnum<Tessel::GoalStatus>({{"Playing", 0}, {"Success", 1}, {"Fail", 2}});
  t.Base<engine::Asset>();
}
