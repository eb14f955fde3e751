/*
 * Registers the steering settings with the reflection system, field by field.
 */
#include "engine/steering/steering_settings.hpp"

#include "engine/reflect/type_builder.hpp"

// Each name is a string separate from its member, so a new setting needs its own line here to be
// reflected.
PAWTRAIL_REFLECT(engine::SteeringSettings, "SteeringSettings") {
  t.Base<engine::Component>();
  t.Field("maxVelocity", &engine::SteeringSettings::maxVelocity);
  t.Field("maxAcceleration", &engine::SteeringSettings::maxAcceleration);
  t.Field("turnSpeed", &engine::SteeringSettings::turnSpeed);
  t.Field("targetRadius", &engine::SteeringSettings::targetRadius);
  t.Field("slowRadius", &engine::SteeringSettings::slowRadius);
  t.Field("stopAtTarget", &engine::SteeringSettings::stopAtTarget);
}
