#pragma once
// What a contact hook is told about one touching pair of colliders. Pointers are valid for the
// duration of the hook; keep a Ref<T> to hold on to anything longer.
#include <array>

#include "engine/core/math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  Vec3 point;        // world position, midway between the two surfaces
  Vec3 normal;       // unit, from the other collider toward this one
  float separation;  // distance between the surfaces; negative while they overlap
};

struct Contact {
  static constexpr int kMaxPoints = 4;

  Collider* collider = nullptr;        // the receiving side's collider
  Collider* otherCollider = nullptr;
  SceneObject* otherObject = nullptr;  // the other collider's scene object (tag, layer)
  Rigidbody* otherRigidbody = nullptr; // the body the other collider moves with; null for static geometry
  std::array<ContactPoint, kMaxPoints> points{};
  int pointCount = 0;                  // 0 in an end report
  Vec3 normal;                         // mean of the points' normals; zero in an end report
  Vec3 relativeVelocity;               // the other body's velocity minus this one's as the step began
                                       // (before the contact was resolved); zero in an end report
};

}  // namespace engine
