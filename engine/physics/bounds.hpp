#pragma once
// An axis-aligned box in world space, given by its centre and extents (half sizes).
#include "engine/core/math.hpp"

namespace engine {

struct Bounds {
  Vec3 center;
  Vec3 extents;

  Vec3 Size() const { return extents * 2.0f; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  bool Contains(const Vec3& p) const {
    return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
           std::fabs(p.z - center.z) <= extents.z;
  }
};

}  // namespace engine
