#pragma once
// Internal to engine/physics. One object in the Bullet world and the colliders it stands for:
// - a rigid body (dynamic or kinematic) with all of its solid colliders, as one compound shape
//   when there are several. A single collider is the body's shape itself; when it sits off the
//   body's origin, the Bullet object stands at the collider's frame (so the centre of mass is the
//   collider's centre) and `shapeOffset` maps the scene's frame of the body to it;
// - one static collider;
// - one trigger collider. Triggers are objects of their own, even on a rigid body, so that they
//   never push and so that a body can carry both a solid shape and a trigger volume.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/layers.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

class CollisionMatrix;
class Rigidbody;

class PhysicsBody {
 public:
  enum class Kind : uint8_t { Dynamic, Kinematic, Static, Trigger };

  PhysicsBody(Kind kind, Rigidbody* rigidbody) : kind(kind), rigidbody(rigidbody) {}
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  static PhysicsBody* Of(const btCollisionObject* object) {
    return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
  }
  // What the world knows of a collider, for the queries.
  static int LayerOf(const Collider& c) { return c._builtLayer; }
  static uint64_t OrderOf(const Collider& c) { return c._sequence; }
  static Rigidbody* BodyOf(const Collider& c) { return c._attached.Get(); }

  // (Re)creates the Bullet object from its colliders as they stand now. Not yet in a world.
  void Build(const CollisionMatrix& matrix);
  // Takes over the rigid body's authored settings when they changed.
  void ApplySettings(float fixedDeltaTime, const btVector3& gravity, bool force = false);
  // Whether the rigid body's settings are those taken over last (checked every step).
  bool SettingsCurrent(float fixedDeltaTime) const {
    return _settingsValid && rigidbody && Settings::Of(*rigidbody, fixedDeltaTime) == _applied;
  }

  // The Bullet rigid body of a dynamic, kinematic or static object; null for triggers.
  btRigidBody* Rigid() const { return object ? btRigidBody::upcast(object.get()) : nullptr; }
  // A rigid body's own, or the one a trigger rides on.
  bool Moves() const { return rigidbody != nullptr; }
  // The collider of a compound child (any index for a single shape); null for one that left the
  // body since it was built.
  Collider* ColliderAt(int part) const;
  int PartCount() const { return static_cast<int>(builtColliders.size()); }
  const btCollisionShape* PartShape(int part) const;
  btTransform PartWorldTransform(int part) const;
  // Between the frame of the body's scene object and the Bullet object's own.
  btTransform ToObjectFrame(const btTransform& bodyFrame) const {
    return offsetShape ? bodyFrame * shapeOffset : bodyFrame;
  }
  btTransform ToBodyFrame(const btTransform& objectFrame) const {
    return offsetShape ? objectFrame * shapeOffsetInverse : objectFrame;
  }

  Kind kind;
  Rigidbody* rigidbody;
  std::vector<Collider*> colliders;  // those it stands for now
  // Those the Bullet object was built from, in compound child order, null where one has left
  // since: queries read a body that waits to be rebuilt as it was built.
  std::vector<Collider*> builtColliders;
  size_t slot = 0;                   // index in the world's list
  bool dirty = true;                 // rebuild before the next use
  bool inWorld = false;
  LayerMask layers = 0;              // layers of its colliders
  LayerMask collidesWith = 0;        // layers any of them collides with

  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children when `shape` is a compound
  bool offsetShape = false;  // a single collider off the body's origin (see above)
  btTransform shapeOffset = btTransform::getIdentity();
  btTransform shapeOffsetInverse = btTransform::getIdentity();
  // The pose Bullet and the scene last agreed on (for a dynamic body: what the last step wrote to
  // its transform), to notice code moving the object.
  Vec3 syncedPosition;
  Quat syncedRotation;
  // For a static or trigger body: the collider centre its synced frame was derived from
  // (frameKnown false: derive it again).
  Vec3 syncedCenter;
  bool frameKnown = false;
  // For a kinematic object: the orientation its object's basis was last made from, that basis
  // before and after the shape's offset (code moves most kinematic bodies without turning them).
  bool basisKnown = false;
  Quat basisRotation;
  btMatrix3x3 bodyBasis, objectBasis;
  // For a kinematic object: the turn Bullet derived between this orientation and itself over a
  // step of stillTurnStep (see PhysicsWorld's saveKinematicState).
  bool stillTurnKnown = false;
  btScalar stillTurnStep = 0;
  btMatrix3x3 stillTurnBasis;
  btVector3 stillTurn;

 private:
  struct Settings {
    float mass = 0, drag = 0, angularDrag = 0, dt = 0;
    bool gravity = false, freezeX = false, freezeY = false, freezeZ = false;
    bool operator==(const Settings&) const = default;
    static Settings Of(const Rigidbody& rb, float dt) {
      return {std::max(rb.mass, 1e-4f), rb.drag, rb.angularDrag, dt, rb.useGravity, rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ};
    }
  };
  Settings _applied;
  bool _settingsValid = false;
};

// A collider's solid as a Bullet shape of its own, sized as a built one: queries take a collider
// that joined since the last step in through it, without building it into the world.
class LooseShape {
 public:
  explicit LooseShape(const ColliderShape& shape);
  const btConvexShape& Get() const;

 private:
  std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShape, btCapsuleShapeX, btCapsuleShapeZ> _shape;
};

}  // namespace engine
