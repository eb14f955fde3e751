#pragma once
// What the steering movers drive: something with a position, a velocity and a rotation.
// A scene object's body is found through SteeringBodies: finders registered by the platform
// parts that own bodies (physics: rigidbody_steering_body.hpp) are asked first; an object that
// none of them claims is driven through its transform, which the mover then moves itself.
#include <functional>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {


class SteeringBody {
 public:
  virtual ~SteeringBody() = default;
  // False once the object or component behind the body is gone.
  virtual bool IsAlive() const = 0;
  virtual Vec3 Position() const = 0;
  virtual Vec3 Velocity() const = 0;
  virtual void SetVelocity(const Vec3& velocity) = 0;
  virtual Quat Rotation() const = 0;
  virtual void SetRotation(const Quat& rotation) = 0;
  // Moves the body by its velocity over one physics step, for bodies that no simulation moves.
  virtual void Integrate(float /*deltaTime*/) {}
};

// A body without physics: the velocity lives here and moves the object's transform.
class TransformSteeringBody : public SteeringBody {
 public:
  explicit TransformSteeringBody(SceneObject& object) : _object(&object) {}
  bool IsAlive() const override { return static_cast<bool>(_object); }
  Vec3 Position() const override;
  Vec3 Velocity() const override { return _velocity; }
  void SetVelocity(const Vec3& velocity) override { _velocity = velocity; }
  Quat Rotation() const override;
  void SetRotation(const Quat& rotation) override;
  void Integrate(float deltaTime) override;

 private:
  Ref<SceneObject> _object;
  Vec3 _velocity;
};

class SteeringBodies {
 public:
  // Returns the object's body, or null when the finder does not know the object.
  using Finder = std::function<std::unique_ptr<SteeringBody>(SceneObject&)>;
  // Finders are asked in the order they were added. Add them from a static initialiser.
  static void AddFinder(Finder finder);
  // The first finder's answer, else a TransformSteeringBody.
  static std::unique_ptr<SteeringBody> For(SceneObject& object);
};

}  // namespace engine
