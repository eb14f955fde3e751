#pragma once
// A dog's eye for toys: every frame it looks for the nearest collider on `_layers` within
// `_radius` and tells the dog's machine when it sees a toy with room for one more follower
// ("SEE_TOY") and when no toy is left in reach ("LOST_TOY"). The machine decides what that means:
// only a wandering dog goes for the toy, only a chasing one gives up.
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {
class Collider;
}
class Dog;
class Toy;

class ToySensor : public engine::Component {
 public:
  static constexpr size_t kMaxColliders = 30;

  // The toy the dog goes for, or null.
  engine::Transform* Target() const;
  // The toy component last looked at (also one that was full), or null.
  Toy* GetToy() const { return _toy.Get(); }

  // The transform of the nearest collider in reach (the first listed on a tie), or null.
  engine::Transform* SearchForTarget();

  void OnCreate() override;
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<ToySensor>& t);

 private:
  engine::LayerMask _layers = 0;
  float _radius = 10;
  std::array<engine::Collider*, kMaxColliders> _colliders{};
  engine::Ref<engine::SceneObject> _target;
  bool _hasTarget = false;  // a target was chosen and not yet lost (it may have been destroyed since)
  engine::Ref<Toy> _toy;
  engine::Ref<Dog> _dog;
};
