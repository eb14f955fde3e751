#include "game/dogs/dog_bot.hpp"

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(DogBot, "DogBot") {
  engine::RegisterEnum<DogBot::State>({{"Idle", 0}, {"Walking", 1}});
  t.Base<engine::Component>();
}

void DogBot::OnCreate() { _animator = GetComponentInChildren<engine::Animator>(); }

void DogBot::OnFrame() {
  switch (_state) {
    case State::Idle: RunIdle(); break;
    case State::Walking: RunWalking(); break;
  }
}

void DogBot::RunIdle() {
  _timer += engine::Time::DeltaTime();
  if (_timer <= kIdleSeconds) return;
  // Each way equally likely, so the bot wanders about where it stands rather than drifting off.
  const int a = engine::Random::Range(-1, 2), b = engine::Random::Range(-1, 2);
  _targetPos = transform().Position() + engine::Vec3(3.0f * static_cast<float>(a), 0, static_cast<float>(b));
  _state = State::Walking;
  SetSpeed(kSpeed);
}

void DogBot::RunWalking() {
  const engine::Vec3 position = transform().Position();
  if ((_targetPos - position).Length() < kArrived) {
    _state = State::Idle;
    _timer = 0;
    SetSpeed(0);
    return;
  }
  // Never past the target: a long frame would otherwise step to and fro around it for good.
  transform().SetPosition(engine::MoveTowards(position, _targetPos, kSpeed * engine::Time::DeltaTime()));
  transform().LookAt(_targetPos, engine::Vec3::Up());
}

void DogBot::SetSpeed(float speed) {
  if (engine::Animator* animator = _animator.Get())
    if (animator->HasParameter("Speed")) animator->SetFloat("Speed", speed);
}
