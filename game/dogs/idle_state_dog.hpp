#pragma once
// A dog waiting on the course: it stands, cannot be hurt, and joins the chain when the walker
// touches it.
#include "framework/core/fsm_state.hpp"

class Dog;

class IdleStateDog : public Tessel::Fsm::FSMState {
 public:
  explicit IdleStateDog(Dog& dog) : _dog(&dog) {}

 protected:
  void OnEnter() override;
  void OnExit() override;

 private:
  Dog* _dog;
};
