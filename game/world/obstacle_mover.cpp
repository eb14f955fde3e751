/*
 * Drives a car in a straight line, stops it on contact with something ahead and lets it go again
 * after a delay. OnContactStay calls Pause, OnContactEnd starts the UnPause routine, and OnFrame
 * does nothing while _paused is set. Pause and UnPause pass the same state on to the spawner, if
 * there is one.
 */
#include "game/world/obstacle_mover.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/contact.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/misc_utils.hpp"
#include "framework/core/service_locator.hpp"
#include "game/rules/game_events.hpp"
#include "game/world/moving_spawner.hpp"
#include "game/world/obstacle_rules.hpp"

// The spawner is found among the parents, so a car outside one has none and drives alone.
void ObstacleMover::OnCreate() { _movingSpawner.Reset(GetComponentInParent<MovingSpawner>()); }

void ObstacleMover::OnFirstFrame() {
  // Worked out once; changing direction later does not turn the car.
  _direction = Moves::GeVector(direction);
  transform().SetRotation(Moves::GetRotation(direction));
}

void ObstacleMover::OnFrame() {
  if (_paused) return;
  const float dt = engine::Time::DeltaTime();
  _timer += dt;
  transform().SetPosition(transform().Position() + _direction * (speed * dt));
  // At speed 4 the car covers about 48 units in its 12 seconds before it is removed.
  if (_timer > kDrivingTime) engine::Destroy(&sceneObject());
}

void ObstacleMover::Pause() {
  _paused = true;
  if (MovingSpawner* spawner = _movingSpawner.Get()) spawner->Pause();
}

// A new touch does not cancel a wait already running. The car may be released while still
// touching, and the next touching step stops it again.
engine::Routine ObstacleMover::UnPause() {
  co_await engine::WaitSeconds{ObstacleRules::PauseOnTouch()};
  _paused = false;
  if (MovingSpawner* spawner = _movingSpawner.Get()) spawner->UnPause();
}

bool ObstacleMover::StopsFor(const engine::Contact& contact) const {
  const engine::SceneObject& other = *contact.otherObject;
  if (!other.CompareTag("Player") && !other.CompareTag("Dog") && !other.CompareTag("Enemy")) return false;
  // Another obstacle stops only the car that runs into it: were the one in front to stop for
  // the one behind as well, neither contact would ever end and the lane would stand for good.
  return Tessel::MiscUtils::IsFacing(transform(), ObstacleRules::OtherPosition(contact), kFacingCosine);
}

void ObstacleMover::OnContactStay(const engine::Contact& contact) {
  // The null test must come first, since StopsFor dereferences otherObject.
  if (!contact.otherObject || !StopsFor(contact)) return;
  // Read before Pause sets _paused, so the event goes out when a moving car stops and not at every
  // touching step after that.
  const bool braking = !_paused && !contact.otherObject->CompareTag("Enemy");
  Pause();
  if (braking)
    if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->Send(CarBrakeEvent{});
}

void ObstacleMover::OnContactEnd(const engine::Contact& contact) {
  const engine::SceneObject* other = contact.otherObject;
  // The facing test is not repeated: what stopped the car may have moved aside by now, and the car
  // would then stay stopped.
  if (other && (other->CompareTag("Player") || other->CompareTag("Dog") || other->CompareTag("Enemy")))
    StartRoutine(UnPause());
}

void ObstacleMover::Describe(engine::TypeBuilder<ObstacleMover>& t) {
  t.Base<engine::Component>();
  t.Field("direction", &ObstacleMover::direction);
  t.Field("speed", &ObstacleMover::speed);
  t.Field("brakeDetector", &ObstacleMover::brakeDetector);
}

PAWTRAIL_REFLECT(ObstacleMover, "ObstacleMover") { ObstacleMover::Describe(t); }
