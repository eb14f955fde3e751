#pragma once
// Applies the steering behaviours of its object (an ArriveMover, say) to the object's body
// every physics step, within the limits of the object's SteeringSettings, and turns the body
// towards where it is going. With no enabled behaviour it leaves the velocity to whoever sets
// it. The body is the object's rigid body once physics provides one (rigidbody_steering_body.hpp);
// until then, or without one, the mover moves the transform by the velocity itself.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/steering/steering_body.hpp"

namespace engine {

class RigidBodyMover : public Component {
 public:
  // The body driven, found at the first physics step (and again should it go).
  SteeringBody* Body();

  void OnPhysicsStep() override;

 private:
  std::unique_ptr<SteeringBody> _body;
  bool _warnedNoSettings = false;
};

}  // namespace engine
