#pragma once
// A scared dog (it has just left the chain): it stands through the scare animation, then runs back
// to where it was created, and waits there again once it arrives, or after kGiveUpTime.
#include "framework/core/fsm_state.hpp"
#include "game/dogs/scare_animation.hpp"

class Dog;

class EscapeStateDog : public Tessel::Fsm::FSMState {
 public:
  static constexpr float kMinTime = 1;
  static constexpr float kGiveUpTime = 4;

  explicit EscapeStateDog(Dog& dog);

 protected:
  void OnEnter() override;
  Tessel::Fsm::FsmEvent OnUpdate() override;
  void OnExit() override;

 private:
  Dog* _dog;
  float _timestamp = 0;
  ScareAnimation _scare;
};
