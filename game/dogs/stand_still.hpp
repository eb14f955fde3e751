#pragma once
// Stops a dog where it is: its horizontal velocity becomes zero, falling (vertical speed) is left
// as it is. A hit dog stands through its scare so that the car's push does not slide it across the
// road; a yard dog stands between its walks.
#include "engine/physics/rigidbody.hpp"

inline void StandStill(engine::Rigidbody* body) {
  if (!body) return;
  const engine::Vec3 v = body->Velocity();
  body->SetVelocity({0, v.y, 0});
}
