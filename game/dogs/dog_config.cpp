/*
 * Registers the dog's tuning values under the names that data uses for them; the defaults stay in
 * the struct.
 */
#include "engine/reflect/type_builder.hpp"
#include "game/dogs/dog.hpp"

PAWTRAIL_REFLECT(Dog::DogConfig, "Dog.DogConfig") {
  // These numbers must match MovementType, or a name would select the wrong way of following.
  engine::RegisterEnum<Dog::MovementType>({{"Direct", 0}, {"Breadcrumbs", 1}});
  t.Field("maxSpeed", &Dog::DogConfig::maxSpeed);
  t.Field("acceleration", &Dog::DogConfig::acceleration);
  t.Field("stopDistance", &Dog::DogConfig::stopDistance);
  t.Field("arriveDistance", &Dog::DogConfig::arriveDistance);
  t.Field("rotationSpeed", &Dog::DogConfig::rotationSpeed);
  t.Field("sizeVariation", &Dog::DogConfig::sizeVariation);
  t.Field("distanceToParent", &Dog::DogConfig::distanceToParent);
  t.Field("movementType", &Dog::DogConfig::movementType);
}
