#pragma once
// The physics module: one Bullet world, stepped once per fixed step from OnSimulate (after the
// physics-step hooks). Each step:
//   1. colliders and bodies that joined since are built; changed fields, layers and scales are
//      taken over; kinematic bodies, static and trigger colliders move to their transforms; a
//      dynamic body whose transform code has set is moved there, keeping its velocity;
//   2. Bullet steps once;
//   3. dynamic bodies write their pose to their transforms;
//   4. contact and trigger hooks are delivered (see contact_tracker.hpp).
// Colliders and rigid bodies join the world when they activate and leave it when they
// deactivate (or are destroyed). Which pairs report:
//   - a dynamic body with anything solid: contacts, and it is pushed;
//   - two kinematic bodies: contacts, neither pushed;
//   - a trigger with any collider when at least one of the two moves with a rigid body;
//   - never: two colliders of the same body, static with static, kinematic with static
//     (static geometry moved by code still pushes dynamic bodies, but is not a body), and pairs
//     whose layers do not collide by the CollisionMatrix of the project settings.
//
// Queries take a layer mask and see the world as of the last step plus the colliders added
// since (as they stand) less those removed since. Results go into the caller's buffer; nothing is
// allocated per call (a scratch array grows once to the largest buffer asked for). A query, like
// reading a rigid body's velocity or a collider's body, changes nothing the world does next:
// a run asked along the way steps exactly as one that was not (replays run without the bot).
#include <array>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/ray.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/raycast_hit.hpp"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
struct btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btDbvtNode;
template <typename T>
class btAlignedObjectArray;

namespace engine {

namespace bullet {
class OrderedPairCache;
}
class Collider;
class PhysicsBody;
class Rigidbody;

inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Whether queries report trigger colliders.
enum class QueryTriggers { Include, Ignore };

class PhysicsWorld : public Module {
 public:
  static constexpr ModuleSlot kSlot = ModuleSlot::Physics;
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's physics world; added to the engine on first use.
  static PhysicsWorld& Get();

  void OnSimulate(float fixedDeltaTime) override;

  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);
  const CollisionMatrix& Matrix() const { return _matrix; }

  // The closest collider on `mask` along the ray within maxDistance; one the ray starts inside
  // is not hit. The ray's direction need not be of unit length.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance, LayerMask mask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Include);
  // Colliders on `mask` that touch the sphere, nearest first (by the distance from the centre to
  // the collider's surface, 0 inside; ties in the order the colliders joined the world). When
  // more touch it than `results` holds, the nearest are kept. Returns how many were written.
  int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, LayerMask mask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Include);
  // Sweeps a box of the given half extents and orientation from `center` along `direction` and
  // writes the colliders it meets, nearest first, one hit per collider; those it overlaps where it
  // starts come first, at distance 0. When more are met than `results` holds, the nearest are
  // kept. Returns how many were written.
  int BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, std::span<RaycastHit> results,
              const Quat& orientation = Quat::Identity(), float maxDistance = kInfiniteDistance,
              LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);

  // Builds what joined or changed structurally since the last step. The step and rigid-body
  // calls that change a body do this themselves, queries and readers never; exposed for tools.
  void Flush();
  // Objects in the Bullet world (bodies, static and trigger colliders), after a Flush.
  size_t ObjectCount();
  size_t TouchingPairCount() const { return _contacts.PairCount(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct PairFilter;

  void Register(Collider& c);
  void Unregister(Collider& c);
  void Forget(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  // Puts the body where its transform is; `wake` false for a move that does not disturb its rest.
  void Teleport(Rigidbody& rb, bool wake = true);
  void ApplySettings(PhysicsBody& body);

  void DeleteBody(PhysicsBody* body);
  void AddToWorld(PhysicsBody& body);
  void RemoveFromWorld(PhysicsBody& body);
  void Rebuild(PhysicsBody& body);
  // Takes the collider out of its world object; it waits to be placed again at the next flush.
  void Detach(Collider& c, bool repend);
  void RepositionSubtree(Rigidbody& rb);
  Rigidbody* NearestBody(const Collider& c) const;
  static bool ReadScale(Collider& c);
  void SyncFromScene(PhysicsBody& body);
  void SyncRigid(PhysicsBody& body);
  void SyncStill(PhysicsBody& body);
  void WriteBack();
  void CollectTouches();

  CollisionMatrix _matrix;
  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<bullet::OrderedPairCache> _pairs;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  std::unique_ptr<PairFilter> _filter;
  std::unique_ptr<btAlignedObjectArray<const btDbvtNode*>> _nodeStack;

  std::vector<std::unique_ptr<PhysicsBody>> _bodies;
  std::vector<Collider*> _pendingColliders;
  std::vector<Rigidbody*> _pendingBodies;
  std::vector<Collider*> _scratchColliders;
  std::vector<float> _scratchDistances;
  // How many bodies in the world have a collider on each layer: a query on layers where nothing
  // is (a dog looking for a thrown toy, most of the time) ends before walking the broadphase.
  std::array<uint32_t, Layers::kCount> _bodiesOnLayer{};
  LayerMask _layersInWorld = 0;
  bool _anyDirty = false;
  uint64_t _nextSequence = 1;
  float _fixedDeltaTime = 0.02f;
  ContactTracker _contacts;
};

}  // namespace engine
