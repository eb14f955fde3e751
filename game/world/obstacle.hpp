#pragma once
// A hazard of the course, on an object tagged "Enemy" (or a parent of it). Dogs read its type
// and pause flag when they are hit: a Kill obstacle that is not paused scares them.
//
// An obstacle that moves along a path (a PathFollower on the same object) is polite: it stops
// while it touches a dog, or the walker in front of it, and moves on obstaclePauseOnTouch
// seconds after a contact ends. One without a path never pauses; lane traffic stops through its
// ObstacleMover instead.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/tween/path_follower.hpp"

enum class ObstacleType : int32_t { Normal = 0, Kill = 1 };

class Obstacle : public engine::Component {
 public:
  // The walker stops a path obstacle only inside this cone around its forward direction.
  static constexpr float kWalkerFacingCosine = 0.6f;

  ObstacleType obstacleType = ObstacleType::Normal;

  bool IsPaused() const { return _paused; }
  // Clears the stop and plays the path.
  void Resume();

  void OnCreate() override;
  // As for cars, the first touching step stops it already (see ObstacleMover).
  void OnContactBegin(const engine::Contact& contact) override { OnContactStay(contact); }
  void OnContactStay(const engine::Contact& contact) override;
  void OnContactEnd(const engine::Contact& contact) override;

  static void Describe(engine::TypeBuilder<Obstacle>& t);

 protected:
  engine::Ref<engine::PathFollower> _path;
  bool _paused = false;
};
