#include "engine/physics/physics_world.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/content.hpp"
#include "engine/physics/apart_pairs.hpp"
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/ordered_pair_cache.hpp"
#include "engine/physics/physics_body.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;
using Kind = PhysicsBody::Kind;

namespace {

// Contact manifolds and pair algorithms kept in Bullet's pools (see the constructor).
constexpr int kPooledPairs = 256;

bool IsRigid(Kind k) { return k == Kind::Dynamic || k == Kind::Kinematic; }

// The layer matrix between compound children (each child shape carries its collider's layer in
// its user index and that layer's collision mask in its second user index).
bool ChildShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
  const int l0 = s0->getUserIndex(), l1 = s1->getUserIndex();
  if (l0 < 0 || l1 < 0) return true;
  return ((static_cast<uint32_t>(s0->getUserIndex2()) >> l1) & 1u) && ((static_cast<uint32_t>(s1->getUserIndex2()) >> l0) & 1u);
}

bool PairCollides(const PhysicsBody& a, const PhysicsBody& b) {
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  if (!a.Moves() && !b.Moves()) return false;
  if (a.kind != Kind::Trigger && b.kind != Kind::Trigger && a.kind != Kind::Dynamic && b.kind != Kind::Dynamic &&
      !(a.kind == Kind::Kinematic && b.kind == Kind::Kinematic))
    return false;
  return (a.collidesWith & b.layers) && (b.collidesWith & a.layers);
}

bool Approx(const Vec3& a, const Vec3& b) { return ApproxEqual(a, b, 1e-4f); }

PhysicsBody* NewBody(std::vector<std::unique_ptr<PhysicsBody>>& bodies, Kind kind, Rigidbody* rigidbody) {
  auto body = std::make_unique<PhysicsBody>(kind, rigidbody);
  body->slot = bodies.size();
  bodies.push_back(std::move(body));
  return bodies.back().get();
}

// Bullet sizes every object's box at the start of every step. Here every move sizes the box of
// what moved there and then: the step's own moves in WriteBack, code's moves in SyncFromScene and
// Teleport, new objects as they join. Boxes of what did not move (most of the world: static
// geometry, sleeping dogs, parked cars) are left alone.
//
// Bullet also gives every kinematic object, before each step, the velocity of its move since
// the last: most of that is the turn, read off the two orientations. A car keeps its
// orientation along its lane, and between one and the same orientation the turn is always the
// same, so it is worked out once for that orientation (by Bullet) and reused, bit for bit.
class MovesSizedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {}
  void saveKinematicState(btScalar timeStep) override;
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
};

// memcpy rather than std::bit_cast, which the browser build's standard library lacks.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

bool SameBits(const btVector3& a, const btVector3& b) {
  return Bits(a.x()) == Bits(b.x()) && Bits(a.y()) == Bits(b.y()) && Bits(a.z()) == Bits(b.z());
}

bool SameBits(const Vec3& a, const Vec3& b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z); }

bool SameBits(const Quat& a, const Quat& b) {
  return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z) && Bits(a.w) == Bits(b.w);
}

bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
  return SameBits(a[0], b[0]) && SameBits(a[1], b[1]) && SameBits(a[2], b[2]);
}

// Bullet damps and predicts every dynamic body before each step, sleeping ones too. A sleeping
// body's velocity is zero, and the pose predicted from it is read only by the step's own
// integration and box sizing, which pass over a sleeping body; one that wakes is predicted again
// (from its pose, not from this one) before either reads it.
void MovesSizedWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

// Bullet predicts every awake body's pose once more here, only to tell whether it moves far
// enough in the step for a continuous sweep. No body asks for sweeps (their motion threshold is
// 0), so only the hit fractions are reset, as Bullet does first; a body that asks gets Bullet's.
void MovesSizedWorld::createPredictiveContacts(btScalar timeStep) {
  releasePredictiveContacts();
  bool sweeps = false;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    m_nonStaticRigidBodies[i]->setHitFraction(1.f);
    sweeps = sweeps || m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0;
  }
  if (sweeps && getDispatchInfo().m_useContinuous) btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

void MovesSizedWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == 0) return;
  const btCollisionObjectArray& objects = getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(objects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    PhysicsBody* b = PhysicsBody::Of(body);
    const btTransform& now = body->getWorldTransform();
    const btTransform& before = body->getInterpolationWorldTransform();
    const bool turned = !SameBits(now.getBasis(), before.getBasis());
    if (turned || !b || !b->stillTurnKnown || b->stillTurnStep != timeStep || !SameBits(now.getBasis(), b->stillTurnBasis)) {
      body->saveKinematicState(timeStep);
      if (b && !turned) {
        b->stillTurnKnown = true;
        b->stillTurnStep = timeStep;
        b->stillTurnBasis = now.getBasis();
        b->stillTurn = body->getAngularVelocity();
      }
      continue;
    }
    // As Bullet's own: the move's velocity, then this pose is where the next move starts from.
    const btVector3 velocity = (now.getOrigin() - before.getOrigin()) / timeStep;
    body->setLinearVelocity(velocity);
    body->setAngularVelocity(b->stillTurn);
    body->setInterpolationLinearVelocity(velocity);
    body->setInterpolationAngularVelocity(b->stillTurn);
    body->setInterpolationWorldTransform(now);
  }
}

}  // namespace

struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsBody* a = PhysicsBody::Of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsBody* b = PhysicsBody::Of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && PairCollides(*a, *b);
  }
};

PhysicsWorld::PhysicsWorld() {
  // Bullet's pools of contact manifolds and pair algorithms are made and threaded through in
  // full when the world is made (4,096 of each by default, about 4 MB touched page by page, a
  // quarter of a headless start-up). A bot's run of ten levels has at most a few dozen at once; past the pool
  // Bullet takes each from the heap, so a smaller pool changes nothing but where they live.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
  _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
  _dispatcher->setNearCallback(&bullet::NearCallbackSkippingApartPairs);
  _pairs = std::make_unique<bullet::OrderedPairCache>();
  _broadphase = std::make_unique<btDbvtBroadphase>(_pairs.get());
  // A moving object's box reaches ahead by one and a half times its size, so that a car or a
  // walking dog outgrows it every few steps rather than every step (each time it is taken out of the tree, put back and
  // checked against everything). Only pairs the filter lets through are kept.
  _broadphase->setVelocityPrediction(3.0f);
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<MovesSizedWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
  _world->setGravity(btVector3(0, -9.81f, 0));
  // Besides ordering pairs, this keeps pairs without contact points (boxes that only overlap,
  // such as a passing car's box reaching ahead) from waking the resting bodies they meet.
  _world->getDispatchInfo().m_deterministicOverlappingPairs = true;
  _filter = std::make_unique<PairFilter>();
  _world->getPairCache()->setOverlapFilterCallback(_filter.get());
  _nodeStack = std::make_unique<btAlignedObjectArray<const btDbvtNode*>>();
  // Bullet offers these hooks only as globals; one engine (so one world) exists at a time.
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
  if (Engine* e = Engine::Instance()) {
    _matrix.Load(e->Content().ProjectSettings(), e->GetLayers(), "ProjectSettings.json");
    _fixedDeltaTime = e->Timing().fixedDeltaTime;
  }
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& b : _bodies) {
    RemoveFromWorld(*b);
    for (Collider* c : b->colliders) c->_body = nullptr;
    if (b->rigidbody && b->rigidbody->_body == b.get()) b->rigidbody->_body = nullptr;
  }
  for (Collider* c : _pendingColliders) c->_pending = false;
  for (Rigidbody* rb : _pendingBodies) rb->_pending = false;
  _bodies.clear();
  _world.reset();
  gCompoundChildShapePairCallback = nullptr;
  gCompoundCompoundChildShapePairCallback = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() { return *Engine::Instance()->GetOrAddModule<PhysicsWorld>(); }

Vec3 PhysicsWorld::Gravity() const { return FromBt(_world->getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  _world->setGravity(ToBt(gravity));
  for (auto& b : _bodies)
    if (b->kind == Kind::Dynamic) b->ApplySettings(_fixedDeltaTime, _world->getGravity(), true);
}

size_t PhysicsWorld::ObjectCount() {
  Flush();
  return static_cast<size_t>(_world->getNumCollisionObjects());
}

// ---- joining and leaving ----------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c.InWorld()) return;
  if (c._sequence == 0) c._sequence = _nextSequence++;
  c._pending = true;
  _pendingColliders.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!c.InWorld()) return;
  Detach(c, false);
  // Partners hear of it while the collider still exists. Their hooks may even destroy it.
  const ObjectHandle self = c.Handle();
  _contacts.OnColliderRemoved(c);
  if (Object::Resolve(self) && !c.InWorld()) c._attached.Reset();
}

void PhysicsWorld::Forget(Collider& c) {
  Detach(c, false);
  _contacts.Forget(c);
}

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb.InWorld()) return;
  rb._pending = true;
  _pendingBodies.push_back(&rb);
  // Colliders already in the world below it now move with it.
  RepositionSubtree(rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (rb._pending) {
    std::erase(_pendingBodies, &rb);
    rb._pending = false;
  }
  PhysicsBody* own = rb._body;
  if (!own) return;
  if (btRigidBody* body = own->Rigid()) {
    rb._velocity = FromBt(body->getLinearVelocity());
    rb._angularVelocity = FromBt(body->getAngularVelocity());
  }
  // Its colliders become static geometry or join a body further up, unless they leave too.
  _scratchColliders.clear();
  for (auto& b : _bodies)
    if (b->rigidbody == &rb)
      for (Collider* c : b->colliders) _scratchColliders.push_back(c);
  for (Collider* c : _scratchColliders) Detach(*c, true);
  rb._body = nullptr;
  DeleteBody(own);
}

void PhysicsWorld::RepositionSubtree(Rigidbody& rb) {
  std::vector<Collider*> below;
  rb.sceneObject().GetComponentsInChildren(below, true);
  for (Collider* c : below)
    if (c->_body) Detach(*c, true);
}

void PhysicsWorld::Detach(Collider& c, bool repend) {
  if (c._pending) {
    std::erase(_pendingColliders, &c);
    c._pending = false;
  } else if (PhysicsBody* b = c._body) {
    c._body = nullptr;
    std::erase(b->colliders, &c);
    std::replace(b->builtColliders.begin(), b->builtColliders.end(), &c, static_cast<Collider*>(nullptr));
    if (IsRigid(b->kind)) {
      // Rebuilt before Bullet or a query looks at it again.
      b->dirty = true;
      _anyDirty = true;
    } else {
      DeleteBody(b);
    }
  }
  if (repend) {
    c._attached.Reset();
    c._pending = true;
    _pendingColliders.push_back(&c);
  }
}

void PhysicsWorld::DeleteBody(PhysicsBody* body) {
  RemoveFromWorld(*body);
  const size_t slot = body->slot;
  if (slot + 1 != _bodies.size()) {
    std::swap(_bodies[slot], _bodies.back());
    _bodies[slot]->slot = slot;
  }
  _bodies.pop_back();
}

void PhysicsWorld::AddToWorld(PhysicsBody& b) {
  if (b.inWorld) return;
  if (btRigidBody* body = b.Rigid())
    _world->addRigidBody(body);
  else
    _world->addCollisionObject(b.object.get());
  b.inWorld = true;
  for (int layer = 0; layer < Layers::kCount; ++layer)
    if ((b.layers >> layer) & 1u && _bodiesOnLayer[static_cast<size_t>(layer)]++ == 0) _layersInWorld |= LayerMask{1} << layer;
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& b) {
  if (!b.inWorld) return;
  if (btRigidBody* body = b.Rigid())
    _world->removeRigidBody(body);
  else
    _world->removeCollisionObject(b.object.get());
  b.inWorld = false;
  for (int layer = 0; layer < Layers::kCount; ++layer)
    if ((b.layers >> layer) & 1u && --_bodiesOnLayer[static_cast<size_t>(layer)] == 0) _layersInWorld &= ~(LayerMask{1} << layer);
}

Rigidbody* PhysicsWorld::NearestBody(const Collider& c) const {
  for (SceneObject* o = &c.sceneObject(); o; o = o->Parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->InWorld()) return rb;
  return nullptr;
}

void PhysicsWorld::Flush() {
  if (_pendingBodies.empty() && _pendingColliders.empty() && !_anyDirty) return;
  for (Rigidbody* rb : _pendingBodies) {
    rb->_pending = false;
    rb->_body = NewBody(_bodies, rb->isKinematic ? Kind::Kinematic : Kind::Dynamic, rb);
  }
  _pendingBodies.clear();
  for (Collider* c : _pendingColliders) {
    c->_pending = false;
    Rigidbody* rb = NearestBody(*c);
    c->_attached = rb;
    if (c->isTrigger) {
      c->_body = NewBody(_bodies, Kind::Trigger, rb);
      c->_body->colliders.push_back(c);
    } else if (rb) {
      c->_body = rb->_body;
      c->_body->colliders.push_back(c);
      c->_body->dirty = true;
    } else {
      c->_body = NewBody(_bodies, Kind::Static, nullptr);
      c->_body->colliders.push_back(c);
    }
  }
  _pendingColliders.clear();
  for (size_t i = 0; i < _bodies.size(); ++i)
    if (_bodies[i]->dirty) Rebuild(*_bodies[i]);
  _anyDirty = false;
}

void PhysicsWorld::Rebuild(PhysicsBody& b) {
  // A rebuilt body keeps its motion; a new one takes what was set on its Rigidbody meanwhile.
  Vec3 velocity, angular;
  if (btRigidBody* body = IsRigid(b.kind) ? b.Rigid() : nullptr) {
    velocity = FromBt(body->getLinearVelocity());
    angular = FromBt(body->getAngularVelocity());
  } else if (IsRigid(b.kind)) {
    velocity = b.rigidbody->_velocity;
    angular = b.rigidbody->_angularVelocity;
  }
  RemoveFromWorld(b);
  if (IsRigid(b.kind)) b.kind = b.rigidbody->isKinematic ? Kind::Kinematic : Kind::Dynamic;
  b.Build(_matrix);
  b.ApplySettings(_fixedDeltaTime, _world->getGravity(), true);
  if (b.kind == Kind::Dynamic) {
    b.Rigid()->setLinearVelocity(ToBt(velocity));
    b.Rigid()->setAngularVelocity(ToBt(angular));
  }
  AddToWorld(b);
}

void PhysicsWorld::ApplySettings(PhysicsBody& b) { b.ApplySettings(_fixedDeltaTime, _world->getGravity()); }

void PhysicsWorld::Teleport(Rigidbody& rb, bool wake) {
  Flush();
  PhysicsBody* b = rb._body;
  if (!b || !b->object) return;
  Vec3 p;
  Quat q;
  rb.transform().GetPositionAndRotation(p, q);
  const btTransform t = b->ToObjectFrame(ToBt(p, q));
  b->object->setWorldTransform(t);
  // A jump, not a motion: a kinematic body must not take it for a burst of speed.
  b->object->setInterpolationWorldTransform(t);
  b->syncedPosition = p;
  b->syncedRotation = q;
  if (wake) b->object->activate(true);
  if (b->inWorld) _world->updateSingleAabb(b->object.get());
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::OnSimulate(float dt) {
  _fixedDeltaTime = dt;
  Flush();
  _scratchColliders.clear();
  for (size_t i = 0; i < _bodies.size(); ++i) SyncFromScene(*_bodies[i]);
  // Colliders that became or stopped being triggers change their kind of world object.
  if (!_scratchColliders.empty()) {
    std::vector<Collider*> changed;
    changed.swap(_scratchColliders);
    for (Collider* c : changed) Detach(*c, true);
    Flush();
  }
  _world->stepSimulation(dt, 0, dt);
  WriteBack();
  CollectTouches();
  _contacts.Update();
}

// Reads the collider's world scale again when anything up its chain of transforms changed since
// it was read (true then); a new scale is one its shape was not checked at.
inline bool PhysicsWorld::ReadScale(Collider& c) {
  const Transform& t = c.transform();
  if (c._scaleKnown && !t.ChangedSince(c._scaleStamp)) [[likely]]
    return false;
  const Vec3 scale = t.LossyScale();
  if (!c._scaleKnown || !SameBits(scale, c._scale)) c._checked = false;
  c._scale = scale;
  c._scaleStamp = Transform::Stamp();
  c._scaleKnown = true;
  return true;
}

// Takes over what the scene changed since the last step.
void PhysicsWorld::SyncFromScene(PhysicsBody& b) {
  if (IsRigid(b.kind))
    SyncRigid(b);
  else
    SyncStill(b);
}

void PhysicsWorld::SyncRigid(PhysicsBody& b) {
  Rigidbody& rb = *b.rigidbody;
  const Transform& frame = rb.transform();
  bool rebuild = rb.isKinematic != (b.kind == Kind::Kinematic);
  for (Collider* c : b.colliders) {
    if (c->isTrigger) {
      _scratchColliders.push_back(c);
      return;
    }
    if (rebuild) continue;
    const Transform& t = c->transform();
    ReadScale(*c);
    if (c->sceneObject().Layer() != c->_builtLayer) {
      rebuild = true;
      continue;
    }
    // On its body's own object, where it sits on the body follows from its fields and scale.
    const bool onFrame = &t == &frame;
    if (onFrame && c->AsChecked()) continue;
    const Vec3& scale = c->_scale;
    const ColliderShape s = c->Shape(scale);
    if (s != c->_builtShape) {
      rebuild = true;
      continue;
    }
    // Where the collider sits on its body (a child object may have moved on it).
    Vec3 local;
    Quat localRotation;
    if (onFrame) {
      local = Scale(scale, c->center) + s.offset;
    } else {
      Vec3 p;
      Quat q;
      c->SolidFrame(s, p, q);
      const Quat inv = frame.Rotation().Inverse();
      local = inv * (p - frame.Position());
      localRotation = inv * q;
    }
    rebuild = !Approx(local, c->_builtLocalPosition) ||
              (localRotation != c->_builtLocalRotation && !ApproxEqual(localRotation, c->_builtLocalRotation, 1e-4f));
    if (!rebuild && onFrame) c->NoteChecked();
  }
  if (rebuild) {
    Rebuild(b);
    rb._stepStartVelocity = FromBt(b.Rigid()->getLinearVelocity());
    return;
  }

  if (!b.SettingsCurrent(_fixedDeltaTime)) b.ApplySettings(_fixedDeltaTime, _world->getGravity());
  btCollisionObject& object = *b.object;
  btRigidBody& body = *b.Rigid();
  Vec3 p;
  Quat q;
  frame.GetPositionAndRotation(p, q);
  if (b.kind == Kind::Dynamic) {
    if (p != b.syncedPosition || q != b.syncedRotation) {
      // Code moved the object: the body goes with it.
      const btTransform t = b.ToObjectFrame(ToBt(p, q));
      object.setWorldTransform(t);
      object.setInterpolationWorldTransform(t);
      object.activate(true);
      b.syncedPosition = p;
      b.syncedRotation = q;
      _world->updateSingleAabb(&object);
    }
    // Bullet scales the solver's turns by the angular factor; keep frozen axes exactly still.
    if (body.getAngularFactor() != btVector3(1, 1, 1)) body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    rb._stepStartVelocity = FromBt(body.getLinearVelocity());
    return;
  }
  rb._stepStartVelocity = FromBt(body.getLinearVelocity());
  if (p == b.syncedPosition && q == b.syncedRotation) return;
  // Bullet derives the body's velocity from this move. Most moves keep the orientation: its
  // basis is the one made last time, bit for bit, and only the origin is worked out (as the
  // product with the shape's offset would).
  if (b.basisKnown && SameBits(q, b.basisRotation)) {
    const btTransform bodyFrame(b.bodyBasis, ToBt(p));
    object.setWorldTransform(b.offsetShape ? btTransform(b.objectBasis, bodyFrame(b.shapeOffset.getOrigin())) : bodyFrame);
  } else {
    const btTransform bodyFrame = ToBt(p, q);
    const btTransform t = b.ToObjectFrame(bodyFrame);
    object.setWorldTransform(t);
    b.basisKnown = true;
    b.basisRotation = q;
    b.bodyBasis = bodyFrame.getBasis();
    b.objectBasis = t.getBasis();
  }
  b.syncedPosition = p;
  b.syncedRotation = q;
  _world->updateSingleAabb(&object);
}

// A static or trigger body: its one collider, placed where its transform is.
void PhysicsWorld::SyncStill(PhysicsBody& b) {
  Collider& c = *b.colliders.front();
  if (c.isTrigger != (b.kind == Kind::Trigger)) {
    _scratchColliders.push_back(&c);
    return;
  }
  // Whether anything up its chain of transforms changed since its scale was read.
  const bool moved = ReadScale(c);
  if (c.sceneObject().Layer() != c._builtLayer) {
    Rebuild(b);
    return;
  }
  // Nothing up its chain of transforms changed since its scale was read (a move is taken over
  // at the step that notices it) and its centre is the same: the frame is the one synced (most
  // static geometry never moves). A collider as checked has the centre its frame was synced at.
  if (c.AsChecked()) {
    if (b.frameKnown && !moved) return;
  } else {
    if (c.Shape(c._scale) != c._builtShape) {
      Rebuild(b);
      return;
    }
    c.NoteChecked();
    if (b.frameKnown && !moved && c.center == b.syncedCenter) return;
  }
  Vec3 p;
  Quat q;
  c.SolidFrame(c._builtShape, p, q);
  b.syncedCenter = c.center;
  b.frameKnown = true;
  if (p == b.syncedPosition && q == b.syncedRotation) return;
  b.syncedPosition = p;
  b.syncedRotation = q;
  btCollisionObject& object = *b.object;
  const btTransform t = ToBt(p, q);
  object.setWorldTransform(t);
  if (b.kind == Kind::Static) {
    // Static geometry that moves is kinematic to Bullet from now on: it gets the velocity of
    // its move, wakes the resting bodies it runs into and pushes them along.
    if (object.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) {
      object.setCollisionFlags((object.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
      object.forceActivationState(DISABLE_DEACTIVATION);
    }
  } else {
    object.setInterpolationWorldTransform(t);
  }
  _world->updateSingleAabb(&object);
}

void PhysicsWorld::WriteBack() {
  for (auto& b : _bodies) {
    if (b->kind != Kind::Dynamic || !b->object->isActive()) continue;
    const btTransform t = b->ToBodyFrame(b->object->getWorldTransform());
    Transform& tr = b->rigidbody->transform();
    tr.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    // What the transform now reads, so that the next step can tell code moving it.
    tr.GetPositionAndRotation(b->syncedPosition, b->syncedRotation);
    // Bullet sized the box before the solver changed the motion; queries want where it ended.
    _world->updateSingleAabb(b->object.get());
  }
}

void PhysicsWorld::CollectTouches() {
  std::vector<ContactTracker::Touch>& touches = _contacts.Touches();
  touches.clear();
  const int manifolds = _dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const PhysicsBody* b0 = PhysicsBody::Of(m->getBody0());
    const PhysicsBody* b1 = PhysicsBody::Of(m->getBody1());
    if (!b0 || !b1) continue;
    const bool trigger = b0->kind == Kind::Trigger || b1->kind == Kind::Trigger;
    const Vec3 v0 = b0->rigidbody ? b0->rigidbody->_stepStartVelocity : Vec3{};
    const Vec3 v1 = b1->rigidbody ? b1->rigidbody->_stepStartVelocity : Vec3{};
    const size_t first = touches.size();
    if (b0->PartCount() == 1 && b1->PartCount() == 1) {
      // One collider each: the pair touches if any point does; its points are read if a hook needs them.
      int k = 0;
      while (k < n && !ContactTracker::Touching(m->getContactPoint(k).getDistance(), trigger)) ++k;
      if (k == n) continue;
      ContactTracker::Touch& t = touches.emplace_back();
      t.a = b0->colliders.front();
      t.b = b1->colliders.front();
      t.trigger = trigger;
      t.relativeVelocity = v1 - v0;
      t.manifold = m;
      continue;
    }
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      const float d = pt.getDistance();
      if (!ContactTracker::Touching(d, trigger)) continue;
      Collider* c0 = b0->ColliderAt(pt.m_index0);
      Collider* c1 = b1->ColliderAt(pt.m_index1);
      if (!c0 || !c1) continue;
      ContactTracker::Touch* t = nullptr;
      for (size_t j = first; j < touches.size(); ++j)
        if (touches[j].a == c0 && touches[j].b == c1) t = &touches[j];
      if (!t) {
        t = &touches.emplace_back();
        t->a = c0;
        t->b = c1;
        t->trigger = trigger;
        t->relativeVelocity = v1 - v0;
      }
      if (t->pointCount < Contact::kMaxPoints)
        t->points[static_cast<size_t>(t->pointCount++)] = {
            FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), FromBt(pt.m_normalWorldOnB), d};
    }
  }
}

}  // namespace engine
