#pragma once
// The adapter that lets the steering movers drive a physics rigid body. The physics part
// plugs its rigid body in with one line in one of its .cpp files:
//
//   [[maybe_unused]] static const bool kSteersRigidbodies = (engine::SteerRigidbodies<engine::Rigidbody>(), true);
//
// R is a component with
//   Vec3 Velocity() const;   void SetVelocity(const Vec3&);
//   Quat Rotation() const;   void SetRotation(const Quat&);
// and its object's transform following the simulated body. The simulation moves the body after
// the physics-step hooks, so the movers set its velocity and leave the moving to physics.
#include <memory>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/steering/steering_body.hpp"

namespace engine {

template <class R>
class RigidbodySteeringBody : public SteeringBody {
 public:
  explicit RigidbodySteeringBody(R& body) : _body(&body) {}
  bool IsAlive() const override { return static_cast<bool>(_body); }
  Vec3 Position() const override { return _body->transform().Position(); }
  Vec3 Velocity() const override { return _body->Velocity(); }
  void SetVelocity(const Vec3& velocity) override { _body->SetVelocity(velocity); }
  Quat Rotation() const override { return _body->Rotation(); }
  void SetRotation(const Quat& rotation) override { _body->SetRotation(rotation); }

 private:
  Ref<R> _body;
};

// From now on objects with an R are steered through it.
template <class R>
void SteerRigidbodies() {
  SteeringBodies::AddFinder([](SceneObject& object) -> std::unique_ptr<SteeringBody> {
    if (R* body = object.GetComponent<R>()) return std::make_unique<RigidbodySteeringBody<R>>(*body);
    return nullptr;
  });
}

}  // namespace engine
