#pragma once
// A dog living in the home yard: it stands, now and then (about one frame in a thousand) walks
// to a random point of the yard's area (the box volume tagged "DogsArea") and stands again. A
// freshly saved dog ("JustSaved") and one back from a toy ("PlayWithToy") set off at once. It
// looks at the yard camera (tagged "MetaCamera") unless something nearer catches its eye.
#include "engine/core/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/core/fsm_state.hpp"

class Dog;

class WanderStateDog : public Tessel::Fsm::FSMState {
 public:
  static constexpr float kStartChance = 0.001f;  // a frame's chance of a standing dog setting off

  explicit WanderStateDog(Dog& dog) : _dog(&dog) {}

  bool IsIdle() const { return idle; }
  // A point of the area's horizontal extent at height 0, drawn uniformly.
  static engine::Vec3 GetRandomPointInside(const engine::Collider& area);

 protected:
  void OnEnter() override;
  Tessel::Fsm::FsmEvent OnUpdate() override;
  void OnExit() override;

 private:
  void FindDogsArea();
  void StartWalk();
  void SetVelocity();
  void Stop();

  bool idle = true;
  Dog* _dog;
  engine::Ref<engine::Collider> _dogsArea;
  engine::Ref<engine::Rigidbody> _rigidbody;
};
