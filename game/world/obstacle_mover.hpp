#pragma once
// A car of lane traffic: it drives in a straight line along its direction at its speed (both set
// by the MovingSpawner that made it) and is gone after kDrivingTime seconds of driving. It stops
// while it touches the walker or a dog straight ahead (within kFacingCosine of its forward
// direction) or runs into another obstacle in front of it, and a stopped car holds its spawner,
// so no car is made behind it. It moves on obstaclePauseOnTouch seconds after such a contact ends.
// Stopping for a dog or the walker sends CarBrakeEvent (the horn).
//
// Its object carries the tag "Enemy", a kinematic Rigidbody with its collider and an Obstacle
// (Kill) that tells dogs it hurts.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/world/moves.hpp"

class MovingSpawner;

class ObstacleMover : public engine::Component {
 public:
  static constexpr float kDrivingTime = 12;
  static constexpr float kFacingCosine = 0.88f;

  Moves::Direction direction = Moves::Direction::Up;
  float speed = 0;
  // Optional box ahead of the car, kept for authoring; nothing reads a cast through it.
  engine::Ref<engine::BoxCollider> brakeDetector;

  bool IsPaused() const { return _paused; }
  // Seconds spent driving; stopped time does not count.
  float DrivingTime() const { return _timer; }
  MovingSpawner* Spawner() const { return _movingSpawner.Get(); }

  // Stops the car and its spawner.
  void Pause();
  // After obstaclePauseOnTouch seconds the car and its spawner move on.
  engine::Routine UnPause();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  // The stop rule runs at every touching step, the first one included: a car pushing a dog ahead
  // of it may lose and regain the touch from one step to the next without ever reporting a stay.
  void OnContactBegin(const engine::Contact& contact) override { OnContactStay(contact); }
  void OnContactStay(const engine::Contact& contact) override;
  void OnContactEnd(const engine::Contact& contact) override;

  static void Describe(engine::TypeBuilder<ObstacleMover>& t);

 private:
  bool StopsFor(const engine::Contact& contact) const;

  engine::Vec3 _direction;
  float _timer = 0;
  bool _paused = false;
  engine::Ref<MovingSpawner> _movingSpawner;
};
