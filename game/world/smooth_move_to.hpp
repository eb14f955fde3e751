#pragma once
// Glides its object to a world position with an authored ease, as the yard's camera flies in.
//
//   camera->GetComponent<SmoothMoveTo>()->Transition(home, 4);
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/tween/ease.hpp"

class SmoothMoveTo : public engine::Component {
 public:
  // Tweens the world position to `target` over `duration` seconds with `_ease`.
  void Transition(const engine::Vec3& target, float duration);

  static void Describe(engine::TypeBuilder<SmoothMoveTo>& t);

 private:
  engine::Ease _ease = engine::kDefaultEase;
};
