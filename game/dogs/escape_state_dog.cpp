/*
 * Runs a scared dog back to where it was created, then reports ARRIVE. OnEnter stops the dog and
 * sets target and speed with the steering off; OnUpdate switches the steering on when the scare
 * animation is ending and watches for arrival. The dog can't lose a life from OnEnter until
 * OnExit.
 */
#include "game/dogs/escape_state_dog.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/steering_settings.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/scare_animation.hpp"
#include "game/dogs/stand_still.hpp"
#include "game/rules/game_data.hpp"

namespace {
constexpr float kRunFactor = 1.8f;
}  // namespace

EscapeStateDog::EscapeStateDog(Dog& dog) : _dog(&dog) {}

void EscapeStateDog::OnEnter() {
  _dog->SteeringArriveEnable(false);
  const GameSettings* settings = GameData::Settings();
  const float maxSpeed = settings ? settings->dogConfig.maxSpeed : Dog::DogConfig{}.maxSpeed;
  // With the default cap of 6 the dog runs at up to 10.8.
  if (auto* steering = _dog->Steering()) steering->maxVelocity = maxSpeed * kRunFactor;
  _dog->SetIsInvulnerable(true);
  StandStill(_dog->Body());
  if (auto* arrive = _dog->ArriveMover()) arrive->targetPosition = _dog->InitPosition();
  _dog->LinkMarkEnable(false);
  if (BoneLookAt* look = _dog->GetBoneLookAt()) look->SetEnabled(false);
  _dog->SetState(Dog::DogState::Escaping);
  _timestamp = static_cast<float>(engine::Time::TimeSinceStart());
  if (auto* animator = _dog->GetAnimator()) animator->SetTrigger("Scare");
  _scare.Start();
}

Tessel::Fsm::FsmEvent EscapeStateDog::OnUpdate() {
  const float elapsed = static_cast<float>(engine::Time::TimeSinceStart()) - _timestamp;
  const auto* arrive = _dog->ArriveMover();
  // The minimum time keeps a dog that was hit close to its starting place from arriving at once.
  if (elapsed > kMinTime && arrive && arrive->HasArrived()) return Dog::ARRIVE_EVENT;
  if (_scare.Ending(_dog->GetAnimator())) _dog->SteeringArriveEnable(true);
  // Ends the escape for a dog that can't reach its place, for example because something is in the
  // way.
  if (elapsed > kGiveUpTime) return Dog::ARRIVE_EVENT;
  return std::nullopt;
}

void EscapeStateDog::OnExit() {
  if (auto* body = _dog->Body()) body->SetVelocity({});
  if (auto* arrive = _dog->ArriveMover()) {
    // Aiming at its own position drops the old goal, so the mover does not pull the dog back there
    // when it is next switched on.
    arrive->targetPosition = _dog->transform().Position();
    arrive->SetEnabled(false);
  }
  _dog->SetIsInvulnerable(false);
}
