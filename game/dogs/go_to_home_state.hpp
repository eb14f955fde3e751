#pragma once
// A saved dog leaves the chain for good and runs to the home zone's target, where it stays.
#include "framework/core/fsm_state.hpp"

class Dog;

class GoToHomeState : public Tessel::Fsm::FSMState {
 public:
  static constexpr float kRunFactor = 1.5f;

  explicit GoToHomeState(Dog& dog) : _dog(&dog) {}

 protected:
  void OnEnter() override;

 private:
  Dog* _dog;
};
