/*
 * Runs a yard dog's alternation between standing and strolling, with `idle` deciding which half of
 * OnUpdate applies. A standing dog checks the state machine's parameters and then a random draw; a
 * walking one waits for its arrive mover to report arrival. StartWalk picks speed and target
 * before it enables steering, and arrival or OnExit turns steering off again.
 */
#include "game/dogs/wander_state_dog.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/steering_settings.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog.hpp"
#include "game/dogs/stand_still.hpp"
#include "game/rules/game_data.hpp"

namespace {
// With no settings loaded this falls back to the maxSpeed of a default-constructed DogConfig, so
// callers get a usable figure either way.
float MaxSpeed() {
  const GameSettings* settings = GameData::Settings();
  return settings ? settings->dogConfig.maxSpeed : Dog::DogConfig{}.maxSpeed;
}
}  // namespace

// Extents are half sizes around the centre: a centre x of 4 with an extent of 3 gives x between 1
// and 7.
engine::Vec3 WanderStateDog::GetRandomPointInside(const engine::Collider& area) {
  const engine::Vec3 c = area.transform().Position();
  const engine::Vec3 e = area.WorldBounds().extents;
  const float x = c.x + engine::Random::Range(-e.x, e.x);
  const float z = c.z + engine::Random::Range(-e.z, e.z);
  return {x, 0, z};
}

void WanderStateDog::OnEnter() {
  _dog->SteeringArriveEnable(false);
  if (auto* steering = _dog->Steering()) {
    steering->maxAcceleration = 20;
    steering->targetRadius = 0.5f;
    steering->slowRadius = 0.7f;
    steering->turnSpeed = 5;
  }
  // A walk cut short by an earlier exit is not resumed; each entry begins standing.
  idle = true;
  _rigidbody = _dog->Body();
  FindDogsArea();
  _dog->LinkMarkEnable(false);
  if (BoneLookAt* look = _dog->GetBoneLookAt()) {
    look->SetEnabled(true);
    // An empty target makes the next OnUpdate look the yard camera up again.
    look->mainTarget.Reset();
  }
}

Tessel::Fsm::FsmEvent WanderStateDog::OnUpdate() {
  if (BoneLookAt* look = _dog->GetBoneLookAt(); look && !look->mainTarget)
    look->mainTarget = engine::SceneObject::FindWithTag("MetaCamera");
  Tessel::Fsm::FiniteStateMachine& fsm = *_dog->Fsm();
  if (idle) {
    if (fsm.GetParameter<bool>("JustSaved")) {
      // Cleared here so that one save starts one walk. StartWalk clears PlayWithToy itself,
      // whatever set the dog off.
      fsm.SetParameter("JustSaved", false);
      StartWalk();
    } else if (fsm.GetParameter<bool>("PlayWithToy")) {
      StartWalk();
    } else if (engine::Random::Value() > 1 - kStartChance) {
      StartWalk();
    } else {
      Stop();
    }
    return std::nullopt;
  }
  if (const auto* arrive = _dog->ArriveMover(); arrive && arrive->HasArrived()) {
    idle = true;
    _dog->SteeringArriveEnable(false);
    Stop();
    if (engine::Rigidbody* body = _rigidbody.Get()) body->mass = 1;
    // A raised factor, such as the 3 that MetaHome gives a dog walking in, lasts for one walk
    // only.
    fsm.SetParameter("SpeedFactor", 1.0f);
  }
  return std::nullopt;
}

void WanderStateDog::OnExit() {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->mass = 1;
  _dog->SteeringArriveEnable(false);
  // SetVelocity leaves a reduced random limit behind, so the full speed is put back for the next
  // state.
  if (auto* steering = _dog->Steering()) steering->maxVelocity = MaxSpeed();
  _dog->Fsm()->SetParameter("SpeedFactor", 1.0f);
}

void WanderStateDog::SetVelocity() {
  const float maxSpeed = MaxSpeed();
  const float factor = _dog->Fsm()->GetParameter<float>("SpeedFactor");
  // With a maximum of 4 and a factor of 3 the draw lies between 2 and 2.6, and the limit between 6
  // and 7.8. The factor is applied last and may lift it above the maximum.
  if (auto* steering = _dog->Steering()) steering->maxVelocity = engine::Random::Range(0.5f * maxSpeed, 0.65f * maxSpeed) * factor;
}

void WanderStateDog::FindDogsArea() {
  engine::SceneObject* area = engine::SceneObject::FindWithTag("DogsArea");
  _dogsArea = area ? area->GetComponent<engine::Collider>() : nullptr;
}

void WanderStateDog::StartWalk() {
  SetVelocity();
  _dog->Fsm()->SetParameter("PlayWithToy", false);
  idle = false;
  // A dog the yard makes while its scene is still coming up may have entered before the area was.
  if (!_dogsArea) FindDogsArea();
  if (!_dogsArea) engine::Log::Error("WanderStateDog: no box volume tagged DogsArea in the scene", _dog);
  if (auto* arrive = _dog->ArriveMover()) {
    const engine::Collider* area = _dogsArea.Get();
    // Without its yard the dog walks on the spot rather than off into nowhere.
    arrive->targetPosition = area ? GetRandomPointInside(*area) : _dog->transform().Position();
  }
  _dog->SteeringArriveEnable(true);
}

void WanderStateDog::Stop() { StandStill(_rigidbody.Get()); }
