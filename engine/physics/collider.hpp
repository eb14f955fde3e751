#pragma once
// Base of the collision shapes. A collider moves with the nearest rigid body on its object or a
// parent (colliders on child objects join their parent's body); without one it is static world
// geometry that still follows its transform when code moves it. A trigger collider pushes
// nothing: it reports colliders entering and leaving it (OnTriggerEnter / OnTriggerExit).
// Colliders collide by the layers of their own objects (see CollisionMatrix).
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/bounds.hpp"

namespace engine {

class Rigidbody;
class PhysicsBody;
class PhysicsWorld;
class ContactTracker;

// A collider's solid, already scaled, in the collider's frame (the object's frame moved to `center`).
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 halfExtents;       // box
  float radius = 0;       // sphere, capsule
  float halfHeight = 0;   // capsule: half the distance between the centres of its caps
  int axis = 1;           // capsule: 0 x, 1 y, 2 z
  Vec3 offset;            // a further shift in the collider's frame, in world units
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  // Authored.
  Vec3 center;          // in the object's local space
  bool isTrigger = false;

  // The solid for the given world scale of the object.
  virtual ColliderShape Shape(const Vec3& lossyScale) const = 0;
  // World-space box around the collider as its object stands now.
  virtual Bounds WorldBounds() const;
  // The body this collider moves with; null for static geometry or while it is not in the world.
  Rigidbody* AttachedRigidbody() const;
  // Part of the physics world (enabled on an active object).
  bool InWorld() const { return _pending || _body; }

  void OnActivate() override;
  void OnDeactivate() override;

  // World placement of the solid: the frame `Shape` is given in, including its offset.
  void SolidFrame(const ColliderShape& shape, Vec3& position, Quat& rotation) const;

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  friend class ContactTracker;

  PhysicsWorld* _world = nullptr;
  PhysicsBody* _body = nullptr;    // the world object it is part of
  Ref<Rigidbody> _attached;        // the body it moves with
  uint64_t _sequence = 0;          // registration order; orders contact reports
  bool _pending = false;           // waits to be built into the world
  // What the world object was built from, to notice changes.
  ColliderShape _builtShape;
  Vec3 _builtLocalPosition;
  Quat _builtLocalRotation;
  int _builtLayer = 0;
  // The object's world scale as last read, and the transform stamp it was read at.
  Vec3 _scale;
  uint64_t _scaleStamp = 0;
  bool _scaleKnown = false;
};

}  // namespace engine
