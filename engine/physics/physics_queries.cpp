// Ray casts, overlaps and box casts of PhysicsWorld. None allocates per call: results go into the
// caller's buffer, kept sorted as they come in, and the broadphase walk reuses one stack.
//
// None builds anything either. A query that built what joined since the last step would do it
// earlier than the step does, and what happened in between (a car placed and moved on at once,
// another object leaving) would be taken over otherwise than in a run without the query: the
// simulation would go another way for having been asked. So a query reads the Bullet world as
// built (a body waiting to be rebuilt as it was, without the colliders that left it) and takes the
// colliders that joined since in through loose shapes of their own, as they stand.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_body.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Far enough for any level, near enough for float precision along the ray.
constexpr float kMaxCastDistance = 1e5f;

bool Accepts(const PhysicsBody* body, LayerMask mask, QueryTriggers triggers) {
  return body && body->inWorld && (body->layers & mask) &&
         (triggers == QueryTriggers::Include || body->kind != PhysicsBody::Kind::Trigger);
}

bool OnMask(const Collider& c, LayerMask mask) { return (mask >> PhysicsBody::LayerOf(c)) & 1u; }

// A collider that joined since the last step and is not yet built, by what it is now.
bool LooseAccepts(const Collider& c, LayerMask mask, QueryTriggers triggers) {
  return ((mask >> c.sceneObject().Layer()) & 1u) && (triggers == QueryTriggers::Include || !c.isTrigger);
}

// The collider a hit on a part of a built object stands for; null for one that has left it.
Collider* HitCollider(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* part) {
  const PhysicsBody* body = PhysicsBody::Of(object);
  return body ? body->ColliderAt(part ? part->m_triangleIndex : -1) : nullptr;
}

// A loose shape placed where its collider stands now, as a Bullet object to test against.
struct LooseObject {
  ColliderShape solid;
  LooseShape shape;
  btTransform frame;
  btCollisionObject object;

  explicit LooseObject(const Collider& c) : solid(c.Shape(c.transform().LossyScale())), shape(solid) {
    Vec3 p;
    Quat q;
    c.SolidFrame(solid, p, q);
    frame = ToBt(p, q);
    object.setCollisionShape(const_cast<btConvexShape*>(&shape.Get()));
    object.setWorldTransform(frame);
  }
};

// Makes room in a buffer kept sorted, where `before(i)` tells that the new item goes before
// element i and `shift(from, to)` moves an element one place on. Returns the new item's place,
// or -1 when the buffer is full of items that go before it.
template <class Before, class Shift>
int MakeRoom(int& count, int capacity, Before before, Shift shift) {
  if (count == capacity && !before(capacity - 1)) return -1;
  int pos = count < capacity ? count++ : capacity - 1;
  for (; pos > 0 && before(pos - 1); --pos) shift(pos - 1, pos);
  return pos;
}

// Distance from a point to a shape's surface, 0 inside.
float SurfaceDistance(const btVector3& point, const btCollisionShape& shape, const btTransform& frame) {
  const btVector3 p = frame.invXform(point);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z()));
      return (p - q).length();
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return std::max(0.0f, p.length() - static_cast<const btSphereShape&>(shape).getRadius());
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 q(0, 0, 0);
      const int axis = capsule.getUpAxis();
      q[axis] = std::clamp(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
      return std::max(0.0f, (p - q).length() - capsule.getRadius());
    }
    default: {
      btVector3 lo, hi;
      shape.getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 q(std::clamp(p.x(), lo.x(), hi.x()), std::clamp(p.y(), lo.y(), hi.y()), std::clamp(p.z(), lo.z(), hi.z()));
      return (p - q).length();
    }
  }
}

float DistanceSquared(const btVector3& p, const btDbvtVolume& box) {
  const btVector3& lo = box.Mins();
  const btVector3& hi = box.Maxs();
  // Branch-free: this runs for every node the walk visits.
  const float dx = std::max(std::max(lo.x() - p.x(), p.x() - hi.x()), 0.0f);
  const float dy = std::max(std::max(lo.y() - p.y(), p.y() - hi.y()), 0.0f);
  const float dz = std::max(std::max(lo.z() - p.z(), p.z() - hi.z()), 0.0f);
  return dx * dx + dy * dy + dz * dz;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  QueryTriggers triggers;
  Collider* loose = nullptr;  // the collider of the loose shape being tested, if one is
  Collider* collider = nullptr;
  bool looseHit = false;
  btVector3 normal{0, 0, 0};

  ClosestRay(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = loose ? loose : HitCollider(r.m_collisionObject, r.m_localShapeInfo);
    if (!c || (!loose && !OnMask(*c, mask)) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    looseHit = loose != nullptr;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct SweepHits : btCollisionWorld::ConvexResultCallback {
  LayerMask mask;
  QueryTriggers triggers;
  std::span<RaycastHit> out;
  float length;
  int count = 0;
  Collider* loose = nullptr;  // the collider of the loose shape being tested, if one is
  Rigidbody* looseBody = nullptr;

  SweepHits(LayerMask m, QueryTriggers t, std::span<RaycastHit> o, float len) : mask(m), triggers(t), out(o), length(len) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Collider* c = loose ? loose : HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (c && (loose || OnMask(*c, mask))) {
      RaycastHit hit;
      hit.collider = c;
      hit.rigidbody = loose ? looseBody : PhysicsBody::BodyOf(*c);
      hit.point = FromBt(r.m_hitPointLocal);
      hit.normal = FromBt(normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal)
                       .Normalized();
      hit.distance = r.m_hitFraction * length;
      auto at = [&](int i) -> RaycastHit& { return out[static_cast<size_t>(i)]; };
      const int pos = MakeRoom(
          count, static_cast<int>(out.size()),
          [&](int i) {
            return hit.distance < at(i).distance || (hit.distance == at(i).distance && PhysicsBody::OrderOf(*c) < PhysicsBody::OrderOf(*at(i).collider));
          },
          [&](int from, int to) { at(to) = at(from); });
      if (pos >= 0) at(pos) = hit;
    }
    // Left at 1, so that every collider along the sweep is reported, not only the nearest.
    return m_closestHitFraction;
  }
};

struct OverlapCollector {
  btVector3 center;
  float radius;
  LayerMask mask;
  QueryTriggers triggers;
  std::span<Collider*> out;
  float* distances;
  int count = 0;

  void Process(const btDbvtNode* leaf) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const PhysicsBody* body = PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!Accepts(body, mask, triggers)) return;
    const bool single = body->parts.empty();  // its layer is the body's: Accepts tested it
    for (int part = 0; part < body->PartCount(); ++part) {
      Collider* c = body->builtColliders[static_cast<size_t>(part)];
      if (!c || (!single && !OnMask(*c, mask))) continue;
      Offer(c, single ? SurfaceDistance(center, *body->shape, body->object->getWorldTransform())
                      : SurfaceDistance(center, *body->PartShape(part), body->PartWorldTransform(part)));
    }
  }

  void Offer(Collider* c, float d) {
    if (d > radius) return;
    // The distances travel in a parallel array of the same order.
    const int pos = MakeRoom(
        count, static_cast<int>(out.size()),
        [&](int i) { return d < distances[i] || (d == distances[i] && PhysicsBody::OrderOf(*c) < PhysicsBody::OrderOf(*out[static_cast<size_t>(i)])); },
        [&](int from, int to) {
          out[static_cast<size_t>(to)] = out[static_cast<size_t>(from)];
          distances[to] = distances[from];
        });
    if (pos < 0) return;
    out[static_cast<size_t>(pos)] = c;
    distances[pos] = d;
  }
};

}  // namespace


bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  const Vec3 dir = ray.direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  const float length = std::min(maxDistance, kMaxCastDistance);
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
  ClosestRay cb(mask, triggers);
  if (mask & _layersInWorld) _world->rayTest(from, to, cb);
  for (Collider* c : _pendingColliders) {
    if (!LooseAccepts(*c, mask, triggers)) continue;
    LooseObject loose(*c);
    cb.loose = c;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    &loose.object, &loose.shape.Get(), loose.frame, cb);
    cb.loose = nullptr;
  }
  if (!cb.collider) return false;
  hit.collider = cb.collider;
  hit.rigidbody = cb.looseHit ? NearestBody(*cb.collider) : PhysicsBody::BodyOf(*cb.collider);
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = ray.origin + dir * hit.distance;
  hit.normal = FromBt(cb.normal).Normalized();
  return true;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, LayerMask mask,
                                QueryTriggers triggers) {
  if (results.empty() || !(radius >= 0)) return 0;
  if (!(mask & _layersInWorld) && _pendingColliders.empty()) return 0;
  if (_scratchDistances.size() < results.size()) _scratchDistances.resize(results.size());
  OverlapCollector collect;
  collect.center = ToBt(center);
  collect.radius = radius;
  collect.mask = mask;
  collect.triggers = triggers;
  collect.out = results;
  collect.distances = _scratchDistances.data();
  // Bullet's own walk tests boxes against the sphere's box; the sphere itself prunes more.
  btAlignedObjectArray<const btDbvtNode*>& stack = *_nodeStack;
  const float r2 = radius * radius;
  if (mask & _layersInWorld)
    for (const btDbvt& tree : _broadphase->m_sets) {
      if (!tree.m_root) continue;
      stack.resize(0);
      stack.push_back(tree.m_root);
      while (stack.size() > 0) {
        const btDbvtNode* node = stack[stack.size() - 1];
        stack.pop_back();
        if (DistanceSquared(collect.center, node->volume) > r2) continue;
        if (node->isinternal()) {
          stack.push_back(node->childs[0]);
          stack.push_back(node->childs[1]);
        } else {
          collect.Process(node);
        }
      }
    }
  for (Collider* c : _pendingColliders) {
    if (!LooseAccepts(*c, mask, triggers)) continue;
    const LooseObject loose(*c);
    collect.Offer(c, SurfaceDistance(collect.center, loose.shape.Get(), loose.frame));
  }
  return collect.count;
}

int PhysicsWorld::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                          std::span<RaycastHit> results, const Quat& orientation, float maxDistance, LayerMask mask,
                          QueryTriggers triggers) {
  const Vec3 dir = direction.Normalized();
  if (results.empty() || dir == Vec3{} || !(maxDistance > 0)) return 0;
  if (!(mask & _layersInWorld) && _pendingColliders.empty()) return 0;
  const float length = std::min(maxDistance, kMaxCastDistance);
  const btVector3 half(std::max(halfExtents.x, 1e-3f), std::max(halfExtents.y, 1e-3f), std::max(halfExtents.z, 1e-3f));
  btBoxShape box(half);
  box.setMargin(std::min(0.04f, 0.5f * half[half.minAxis()]));
  SweepHits hits(mask, triggers, results, length);
  const btTransform from = ToBt(center, orientation), to = ToBt(center + dir * length, orientation);
  if (mask & _layersInWorld) _world->convexSweepTest(&box, from, to, hits);
  for (Collider* c : _pendingColliders) {
    if (!LooseAccepts(*c, mask, triggers)) continue;
    LooseObject loose(*c);
    hits.loose = c;
    hits.looseBody = NearestBody(*c);
    // With no penetration allowed, as convexSweepTest does by default.
    btCollisionWorld::objectQuerySingle(&box, from, to, &loose.object, &loose.shape.Get(), loose.frame, hits, 0);
  }
  return hits.count;
}

}  // namespace engine
