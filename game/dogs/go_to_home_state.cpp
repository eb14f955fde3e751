/*
 * Everything happens on entry: arrive steering is switched on and aimed at the goal zone's target,
 * the dog is made invulnerable, and the player then drops it from the chain. No update is defined,
 * so the steering set up here carries the dog the rest of the way.
 */
#include "game/dogs/go_to_home_state.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/steering_settings.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/goal_zone.hpp"

void GoToHomeState::OnEnter() {
  engine::SceneObject* zoneObject = engine::SceneObject::FindWithTag("GoalZone");
  GoalZone* zone = zoneObject ? zoneObject->GetComponent<GoalZone>() : nullptr;
  _dog->SteeringArriveEnable(true);
  const GameSettings* settings = GameData::Settings();
  const float maxSpeed = settings ? settings->dogConfig.maxSpeed : Dog::DogConfig{}.maxSpeed;
  // A configured top speed of 4 gives 4 * 1.5 = 6 for the run home.
  if (auto* steering = _dog->Steering()) steering->maxVelocity = maxSpeed * kRunFactor;
  _dog->SetIsInvulnerable(true);
  if (engine::Transform* target = zone ? zone->Target() : nullptr) {
    if (auto* arrive = _dog->ArriveMover()) arrive->targetPosition = target->Position();
  } else {
    // The entry carries on regardless: the dog still leaves the chain and counts as at home.
    engine::Log::Error("GoToHomeState: no GoalZone with a target to run to", _dog);
  }
  _dog->LinkMarkEnable(false);
  if (BoneLookAt* look = _dog->GetBoneLookAt()) look->SetEnabled(false);
  _dog->SetState(Dog::DogState::AtHome);
  if (PlayerController* player = _dog->Player()) player->RemoveDog(_dog);
  // Leaving the chain showed the pick-up mark again; a saved dog is no longer to be picked up.
  _dog->LinkMarkEnable(false);
}
