/*
 * Registers the abstract behaviour type as the reflected base for concrete movers.
 */
#include "engine/steering/steering_behaviour.hpp"

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(engine::SteeringBehaviour, "SteeringBehaviour") { t.Base<engine::Component>(); }
