#pragma once
// Three floats as a record, written {"x": .., "y": .., "z": ..} in state and level files.
#include "engine/core/math.hpp"

namespace Tessel {

struct Float3 {
  float x = 0, y = 0, z = 0;
  Float3() = default;
  Float3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Float3(const engine::Vec3& v) : x(v.x), y(v.y), z(v.z) {}
  operator engine::Vec3() const { return {x, y, z}; }
  bool operator==(const Float3&) const = default;
};

}  // namespace Tessel
