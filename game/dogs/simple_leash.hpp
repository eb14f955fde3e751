#pragma once
// The leash between a chained dog and the member in front of it: a model one unit long along its
// forward axis, centred on its origin, stretched each late frame between the two at a fixed
// height. At creation it leaves the dog for the level root, so it does not turn and scale with the
// dog; it draws only while its object is active (the dog is chained in GameMode::Leash).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/reflect/type_registry.hpp"

class SteeringFollowPoint;

class SimpleLeash : public engine::Component {
 public:
  void OnCreate() override;
  void OnLateFrame() override;

  static void Describe(engine::TypeBuilder<SimpleLeash>& t);

 private:
  float _height = 0.35f;  // authored: world height of the leash
  engine::Ref<SteeringFollowPoint> _followPoint;
  engine::Vec3 _initScale{1, 1, 1};
};
