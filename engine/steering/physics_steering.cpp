// Objects with a physics rigid body are steered through it: the movers set its velocity and the
// simulation does the moving.
#include "engine/physics/rigidbody.hpp"
#include "engine/steering/rigidbody_steering_body.hpp"

[[maybe_unused]] static const bool kSteersRigidbodies = (engine::SteerRigidbodies<engine::Rigidbody>(), true);
