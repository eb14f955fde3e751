#pragma once
// A dog that lost its last life runs off the course sideways and is switched off after
// kVanishTime; it never comes back.
#include "framework/core/fsm_state.hpp"
#include "game/dogs/scare_animation.hpp"

class Dog;

class DeathStateDog : public Tessel::Fsm::FSMState {
 public:
  static constexpr float kVanishTime = 5;

  explicit DeathStateDog(Dog& dog) : _dog(&dog) {}

 protected:
  void OnEnter() override;
  Tessel::Fsm::FsmEvent OnUpdate() override;

 private:
  Dog* _dog;
  float _timestamp = 0;
  ScareAnimation _scare;
};
