#pragma once
// A plane as a unit normal and a distance: points p on it satisfy Dot(normal, p) + distance = 0,
// so -normal * distance is its point nearest to the world origin. Camera frustum planes face
// into the view volume: the signed distance of a point inside is positive.
#include "engine/core/math.hpp"

namespace engine {

struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;

  static Plane FromNormalAndPoint(const Vec3& normal, const Vec3& point) {
    Vec3 n = normal.Normalized();
    return {n, -Dot(n, point)};
  }
  float GetDistanceToPoint(const Vec3& p) const { return Dot(normal, p) + distance; }
  Vec3 ClosestPointToOrigin() const { return normal * -distance; }
};

}  // namespace engine
