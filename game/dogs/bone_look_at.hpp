#pragma once
// Turns a model's head bone towards something interesting nearby (the nearest collider on
// `_layers` within `_interestDistance`), else towards `mainTarget`, else straight ahead; the
// aim point is smoothed, and a target more than 100 degrees off the model's forward makes the
// head look straight ahead instead of twisting round. Sits on the root of the model; the dog's
// states switch it on and off.
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
class Collider;
}

class BoneLookAt : public engine::Component {
 public:
  static constexpr float kMaxHeadAngle = 100;  // degrees off forward

  engine::Ref<engine::SceneObject> mainTarget;
  float _speed = 0.5f;  // smoothing rate
  engine::Ref<engine::SceneObject> _bone;  // authored: the head bone
  float _interestDistance = 6;
  engine::LayerMask _layers = 0;  // authored: what counts as interesting

  engine::SceneObject* Target() const { return _target.Get(); }
  const engine::Vec3& LookPosition() const { return _lookPosition; }

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  engine::Vec3 GetDefaultTargetPosition() const;
  void SearchForTarget();

  engine::Ref<engine::SceneObject> _target;
  std::array<engine::Collider*, 30> _colliders{};
  engine::Vec3 _lookPosition;
  bool _hasBone = false;
};
