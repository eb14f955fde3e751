/*
 * Passes scene queries straight on to the world that PhysicsWorld::Get() returns at the time of
 * the call. Nothing is kept between calls, so the class needs no instance and no set-up of its
 * own.
 */
#pragma once
// Everything of engine/physics in one include, and shorthands for the current engine's world.
//
//   auto* body = dog->AddComponent<engine::Rigidbody>();
//   dog->AddComponent<engine::CapsuleCollider>()->height = 1;
//   engine::Collider* near[30];
//   int n = engine::Physics::OverlapSphere(pos, 10, near, engine::Layers::Mask({"Toy"}));
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/plane_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace engine {

class Physics {
 public:
  static PhysicsWorld& World() { return PhysicsWorld::Get(); }

  // With the trailing arguments left out, a query reaches to kInfiniteDistance, takes in all
  // layers and includes triggers. To leave triggers out, the arguments before that one have to be
  // spelled out too.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                      LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include) {
    return World().Raycast(ray, hit, maxDistance, mask, triggers);
  }
  // The span only refers to the caller's array, so its size bounds the results and nothing is
  // allocated here.
  static int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                           LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include) {
    return World().OverlapSphere(center, radius, results, mask, triggers);
  }
  static int BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                     std::span<RaycastHit> results, const Quat& orientation = Quat::Identity(),
                     float maxDistance = kInfiniteDistance, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Include) {
    return World().BoxCast(center, halfExtents, direction, results, orientation, maxDistance, mask, triggers);
  }
};

}  // namespace engine
