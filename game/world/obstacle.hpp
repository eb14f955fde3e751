#pragma once
// A hazard of the course, on an object tagged "Enemy" (or a parent of it). Dogs read its type
// and pause flag when they are hit; stopping and moving on after contacts comes with the traffic.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"

enum class ObstacleType : int32_t { Normal = 0, Kill = 1 };

class Obstacle : public engine::Component {
 public:
  ObstacleType obstacleType = ObstacleType::Normal;

  bool IsPaused() const { return _paused; }

  static void Describe(engine::TypeBuilder<Obstacle>& t);

 protected:
  bool _paused = false;
};
