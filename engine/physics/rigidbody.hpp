#pragma once
// A body moved by physics. A dynamic body is moved by gravity, forces and contacts and writes its
// pose to its object's transform after each physics step; setting the transform from code moves
// (teleports) it, keeping its velocity. A kinematic body follows its transform each step and
// pushes dynamic bodies out of its way. Its colliders are those on its object and on child
// objects without a nearer rigid body. A body with one solid collider turns about that collider's
// centre (its centre of mass), one with several about its object's origin.
//
// Authored fields may be changed at run time; the world applies them at the next step.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PhysicsBody;
class PhysicsWorld;

enum class ForceMode {
  Force,           // mass x distance / s^2, applied over the next step
  Acceleration,    // distance / s^2, regardless of mass, over the next step
  Impulse,         // mass x distance / s, at once
  VelocityChange,  // distance / s, at once, regardless of mass
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  // Authored.
  float mass = 1;
  float drag = 0;            // linear: v shrinks by 1 / (1 + drag x dt) per step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Freezing rotation about world axes: walkers and dogs keep upright with x and z frozen.
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  // Code that holds a body still (a speed below kRestSpeed, a turn below about half a degree)
  // does not keep it awake: such a body falls asleep as one left alone would, and while asleep it
  // ignores them. Anything more wakes it.
  static constexpr float kRestSpeed = 0.1f;
  static constexpr float kRestTurnCos = 0.99999f;  // cosine of half the turn: 0.5 degrees

  // World units per second. A kinematic body reports the velocity of its last step's motion.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  // Radians per second about world axes.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);
  // Ignored by kinematic bodies.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  // Moves body and object at once (no sweep; contacts follow at the next step).
  Vec3 Position() const;
  Quat Rotation() const;
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);

  bool IsSleeping() const;
  void WakeUp();
  bool InWorld() const { return _pending || _body; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  friend class ContactTracker;

  // Built first if it waits to be, for calls that change it.
  PhysicsBody* Body() const;
  PhysicsBody* BuiltBody() const;

  PhysicsWorld* _world = nullptr;
  PhysicsBody* _body = nullptr;
  bool _pending = false;
  // Kept while the body is out of the world, handed over when it is built.
  Vec3 _velocity;
  Vec3 _angularVelocity;
  Vec3 _stepStartVelocity;  // for contact reports
};

}  // namespace engine
