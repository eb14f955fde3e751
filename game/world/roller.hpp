#pragma once
// Rolls its object like a ball of `radius` over the ground as it is carried along: each frame it
// turns by the distance moved over the radius, about the horizontal axis across the motion. Put
// it on the ball's model, below the object that a path or physics moves.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/reflect/type_registry.hpp"

class Roller : public engine::Component {
 public:
  float radius = 0.5f;

  void OnFirstFrame() override;
  void OnLateFrame() override;

  static void Describe(engine::TypeBuilder<Roller>& t);

 private:
  engine::Vec3 _last;
};
