#pragma once
// A saved dog leaves the chain for good and runs into the home zone. Running to the zone's target
// needs the home zone, which the level controller brings; until then the dog leaves the chain
// and stays where it is.
#include "framework/core/fsm_state.hpp"

class Dog;

class GoToHomeState : public Tessel::Fsm::FSMState {
 public:
  explicit GoToHomeState(Dog& dog) : _dog(&dog) {}

 protected:
  void OnEnter() override;

 private:
  Dog* _dog;
};
