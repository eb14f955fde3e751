#pragma once
// A dog model that wanders on its own, with none of the game's logic: it stands for a second,
// then trots a few units to a random nearby point, and again. With an Animator on its object it
// sets "Speed", so the model's walk plays while it moves.
#include <cstdint>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class DogBot : public engine::Component {
 public:
  enum class State : int32_t { Idle = 0, Walking = 1 };

  static constexpr float kIdleSeconds = 1;
  static constexpr float kSpeed = 10;
  static constexpr float kArrived = 0.1f;

  State GetState() const { return _state; }
  const engine::Vec3& TargetPos() const { return _targetPos; }

  void OnCreate() override;
  void OnFrame() override;

 private:
  void RunIdle();
  void RunWalking();
  void SetSpeed(float speed);

  State _state = State::Idle;
  float _timer = 0;
  engine::Vec3 _targetPos;
  engine::Ref<engine::Animator> _animator;
};
