#pragma once
// Applies the steering behaviours of its object (an ArriveMover, say) to the object's body
// every physics step, within the limits of the object's SteeringSettings, and turns the body
// towards where it is going. With no enabled behaviour it leaves the velocity to whoever sets
// it. The body is the object's rigid body once physics provides one (rigidbody_steering_body.hpp);
// until then, or without one, the mover moves the transform by the velocity itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/steering/steering_body.hpp"

namespace engine {

class SteeringBehaviour;
class SteeringSettings;

class RigidBodyMover : public Component {
 public:
  // The body driven, found at the first physics step (and again should it go).
  SteeringBody* Body();

  void OnPhysicsStep() override;

 private:
  // The object's settings and behaviours, looked up again when its components change (they are
  // still there until then, so the pointers hold).
  void FindParts();
  std::unique_ptr<SteeringBody> _body;
  const SteeringSettings* _settings = nullptr;
  std::vector<SteeringBehaviour*> _behaviours;
  uint32_t _partsVersion = 0;
  bool _partsFound = false;
  bool _warnedNoSettings = false;
};

}  // namespace engine
