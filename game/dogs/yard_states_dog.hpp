#pragma once
// The home yard's states: strolling between random points and chasing a thrown toy. They come
// with the yard; here they only hold their place in the dog's machine.
#include "framework/core/fsm_state.hpp"

class Dog;

class WanderStateDog : public Tessel::Fsm::FSMState {
 public:
  explicit WanderStateDog(Dog& dog) : _dog(&dog) {}

 private:
  [[maybe_unused]] Dog* _dog;
};

class GotoToyStateDog : public Tessel::Fsm::FSMState {
 public:
  explicit GotoToyStateDog(Dog& dog) : _dog(&dog) {}

 private:
  [[maybe_unused]] Dog* _dog;
};
