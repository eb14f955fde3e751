#pragma once
// Turns its object to face where its rigid body is going.
#include "engine/core/component.hpp"
#include "engine/physics/rigidbody.hpp"

class LookToMovement : public engine::Component {
 public:
  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::Rigidbody> _rigidbody;
};
