/*
 * Entry switches arrive steering off and makes the dog invulnerable; the exit ends that
 * protection, whichever state comes next.
 */
#include "game/dogs/idle_state_dog.hpp"

#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog.hpp"

void IdleStateDog::OnEnter() {
  _dog->SteeringArriveEnable(false);
  if (BoneLookAt* look = _dog->GetBoneLookAt()) look->SetEnabled(true);
  _dog->SetIsInvulnerable(true);
  _dog->SetState(Dog::DogState::Idle);
}

void IdleStateDog::OnExit() { _dog->SetIsInvulnerable(false); }
