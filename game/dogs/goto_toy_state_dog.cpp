/*
 * On entry the dog aims its arrive steering at the sensor's target, draws a speed and a chase
 * time, and joins the toy's followers. Each update asks the sensor again, moves the steering
 * target along with the toy, and plays once near enough. A lost target or a spent timer returns
 * LOST_TOY_EVENT, and the exit undoes the follower count and the animation bool.
 */
#include "game/dogs/goto_toy_state_dog.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/steering_settings.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog.hpp"
#include "game/rules/game_data.hpp"
#include "game/world/toy.hpp"
#include "game/world/toy_sensor.hpp"

namespace {
// Dropping the height keeps the steering target on the plane y = 0 while the toy flies.
engine::Vec3 OnTheGround(engine::Vec3 p) {
  p.y = 0;
  return p;
}
}  // namespace

GotoToyStateDog::GotoToyStateDog(Dog& dog) : _dog(&dog), _toySensor(dog.GetComponent<ToySensor>()) {}

void GotoToyStateDog::SetAnimationBool(const std::string& name, bool value) {
  if (engine::Animator* animator = _dog->GetAnimator()) animator->SetBool(name, value);
}

void GotoToyStateDog::OnEnter() {
  ToySensor* sensor = _toySensor.Get();
  engine::Transform* target = sensor ? sensor->Target() : nullptr;
  // Without a target the dog steers to its own spot, and the first update that still finds none
  // ends the chase.
  if (auto* arrive = _dog->ArriveMover()) arrive->targetPosition = OnTheGround(target ? target->Position() : _dog->transform().Position());
  _dog->SteeringArriveEnable(true);
  if (BoneLookAt* look = _dog->GetBoneLookAt()) look->SetEnabled(true);
  const GameSettings* settings = GameData::Settings();
  const float maxSpeed = settings ? settings->dogConfig.maxSpeed : Dog::DogConfig{}.maxSpeed;
  if (auto* steering = _dog->Steering()) {
    steering->stopAtTarget = true;
    steering->targetRadius = 1;
    steering->slowRadius = 1.3f;
    // A configured top speed of 5 gives a draw between 4 and 6.5, so dogs after one toy spread
    // out.
    steering->maxVelocity = engine::Random::Range(0.8f * maxSpeed, 1.3f * maxSpeed);
  }
  _timer = 0;
  // The integer range leaves out its upper end, so the + 1 lets 15 be drawn.
  _exitTime = static_cast<float>(engine::Random::Range(kMinChase, kMaxChase + 1));
  _toy = target ? target->sceneObject().GetComponent<Toy>() : nullptr;
  // Paired with the decrement in OnExit, which uses the remembered _toy because the sensor may
  // have another target by then.
  if (Toy* toy = _toy.Get()) toy->SetFollowers(toy->Followers() + 1);
  _dog->Fsm()->SetParameter("PlayWithToy", true);
}

Tessel::Fsm::FsmEvent GotoToyStateDog::OnUpdate() {
  ToySensor* sensor = _toySensor.Get();
  engine::Transform* target = sensor ? sensor->Target() : nullptr;
  if (!target) return Dog::LOST_TOY_EVENT;
  const engine::Vec3 t = OnTheGround(target->Position());
  if (auto* arrive = _dog->ArriveMover()) arrive->targetPosition = t;
  const engine::Vec3 here = _dog->transform().Position();
  if ((t - here).Length() < kPlayDistance && sensor->GetToy()) {
    const Toy& toy = *sensor->GetToy();
    // Lowered before the new one is raised, so a change of toy leaves no earlier bool set.
    if (!_trigger.empty()) SetAnimationBool(_trigger, false);
    if (!toy.Trigger().empty()) {
      SetAnimationBool(toy.Trigger(), true);
      _trigger = toy.Trigger();
    }
    // A toy at height 5 over a dog at 1 is 4 higher, more than 3, so a jump follows when the draw
    // exceeds 0.8.
    if (target->Position().y - here.y > kJumpHeight && engine::Random::Value() > 1 - kJumpChance)
      if (engine::Rigidbody* body = _dog->Body()) body->AddForce({0, 4, 0}, engine::ForceMode::Impulse);
  }
  _timer += engine::Time::DeltaTime();
  if (_timer > _exitTime) return Dog::LOST_TOY_EVENT;
  return std::nullopt;
}

void GotoToyStateDog::OnExit() {
  if (engine::Rigidbody* body = _dog->Body()) body->mass = 1;
  // A toy that expired meanwhile has no followers left to count down.
  if (Toy* toy = _toy.Get()) toy->SetFollowers(toy->Followers() - 1);
  if (!_trigger.empty()) SetAnimationBool(_trigger, false);
  _trigger.clear();
}
