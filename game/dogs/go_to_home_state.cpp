#include "game/dogs/go_to_home_state.hpp"

#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/player_controller.hpp"

void GoToHomeState::OnEnter() {
  _dog->SetIsInvulnerable(true);
  _dog->LinkMarkEnable(false);
  if (BoneLookAt* look = _dog->GetBoneLookAt()) look->SetEnabled(false);
  _dog->SetState(Dog::DogState::AtHome);
  if (PlayerController* player = _dog->Player()) player->RemoveDog(_dog);
}
