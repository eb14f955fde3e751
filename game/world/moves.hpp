#pragma once
// The four driving directions of lane traffic. Up and Down are the world's vertical axis; lanes
// that run across the course use Left (-x) and Right (+x).
//
//   car.transform().SetRotation(Moves::GetRotation(Moves::Direction::Left));  // forward becomes -x
#include <cstdint>

#include "engine/core/math.hpp"

class Moves {
 public:
  enum class Direction : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

  Moves() = delete;

  // Unit vector of the direction; zero for a value outside the enumeration.
  static engine::Vec3 GeVector(Direction direction);
  // Looks along GeVector(direction) with world up as up.
  static engine::Quat GetRotation(Direction direction);
};
