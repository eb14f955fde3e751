/*
 * Sends a dog that is out of lives running off to one side, then switches its object off. OnEnter
 * stops the dog, sets target and top speed while the steering is still off, and starts the scare
 * animation; OnUpdate lets the steering go once that animation is ending. The invulnerability set
 * on entry is not lifted here.
 */
#include "game/dogs/death_state_dog.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/steering_settings.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/scare_animation.hpp"
#include "game/dogs/stand_still.hpp"
#include "game/rules/game_data.hpp"

namespace {
constexpr float kRunFactor = 2.5f;
const engine::Vec3 kRunAway{40, 0, 10};  // x is mirrored at random
}  // namespace

void DeathStateDog::OnEnter() {
  _dog->SteeringArriveEnable(false);
  _dog->SetIsInvulnerable(true);
  StandStill(_dog->Body());
  // The integer range leaves out its upper end, so 0 and 1 are equally likely. A dog at (3, 0, 50)
  // with side -1 heads for (-37, 0, 60).
  const float side = engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
  if (auto* arrive = _dog->ArriveMover())
    arrive->targetPosition = _dog->transform().Position() + engine::Vec3{side * kRunAway.x, kRunAway.y, kRunAway.z};
  const GameSettings* settings = GameData::Settings();
  // Without settings the struct's default of 6 is used, which gives a run of 6 * 2.5 = 15.
  const float maxSpeed = settings ? settings->dogConfig.maxSpeed : Dog::DogConfig{}.maxSpeed;
  if (auto* steering = _dog->Steering()) steering->maxVelocity = maxSpeed * kRunFactor;
  _dog->LinkMarkEnable(false);
  if (BoneLookAt* look = _dog->GetBoneLookAt()) look->SetEnabled(false);
  _dog->SetState(Dog::DogState::Death);
  const int escapeLayer = engine::Engine::Instance()->GetLayers().NameToLayer("DogEscape");
  // A negative index means the project has no such layer; the dog then keeps the one it has.
  if (escapeLayer >= 0) _dog->sceneObject().SetLayer(escapeLayer);
  _timestamp = static_cast<float>(engine::Time::TimeSinceStart());
  if (auto* animator = _dog->GetAnimator()) animator->SetTrigger("Scare");
  _scare.Start();
}

Tessel::Fsm::FsmEvent DeathStateDog::OnUpdate() {
  if (static_cast<float>(engine::Time::TimeSinceStart()) - _timestamp > kVanishTime) _dog->sceneObject().SetActive(false);
  if (_scare.Ending(_dog->GetAnimator())) _dog->SteeringArriveEnable(true);
  return std::nullopt;
}
