#include "game/dogs/follow_state_dog.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/steering_follow_point.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"

namespace {
// Walker speed from which, in GameMode::Breadcrumbs, the chain holds still.
constexpr float kWalkerMovingSpeed = 0.1f;
// Direct movement: no turning this close to the target (the heading would spin).
constexpr float kDirectTurnMinDistance = 0.5f;
constexpr float kDirectBrakeFactor = 3;
// Breadcrumb movement: no turning this close to the parent.
constexpr float kCrumbTurnMinDistance = 0.4f;
constexpr float kBrakeKeep = 0.9f;  // share of the speed kept per braking frame
// The head dog keeps a quarter more room to the walker than dogs keep to each other.
constexpr float kFirstDogRoom = 1.25f;
// Pressed against something solid, a dog slides along it; with less than this share of its
// speed left along the face it is head-on and goes round by a side at full speed.
constexpr float kHeadOnShare = 0.5f;
// Seconds a head-on dog keeps to the side it chose after the contact ends (it jitters).
constexpr float kRoundSideMemory = 0.5f;

const Dog::DogConfig kDefaultConfig{};
}  // namespace

FollowStateDog::FollowStateDog(Dog& dog) : _dog(&dog) {
  const GameSettings* settings = GameData::Settings();
  _cfg = settings ? &settings->dogConfig : &kDefaultConfig;
}

void FollowStateDog::OnEnter() {
  _dog->SteeringArriveEnable(false);
  _followPoint = _dog->FollowPoint();
  _player = _dog->Player();  // the walker, which may have come after the dog was made
  _currentSpeed = 0;
  _roundSide = 0;
  if (BoneLookAt* look = _dog->GetBoneLookAt()) look->SetEnabled(true);
  _dog->SetState(Dog::DogState::Following);
}

Tessel::Fsm::FsmEvent FollowStateDog::OnUpdate() {
  SteeringFollowPoint* link = _followPoint.Get();
  engine::SceneObject* parentObject = link ? link->parentObject.Get() : nullptr;
  SteeringFollowPoint* parent = parentObject ? ParentLink(*parentObject) : nullptr;
  if (!parent) return std::nullopt;
  const float dt = engine::Time::DeltaTime();

  bool hold = false;
  const GameSettings* settings = GameData::Settings();
  if (settings && settings->gameMode == GameSettings::GameMode::Breadcrumbs) {
    const PlayerController* player = _player.Get();
    const engine::Rigidbody* walkerBody = player ? player->GetComponent<engine::Rigidbody>() : nullptr;
    const float walkerSpeed = walkerBody ? walkerBody->Velocity().Length() : 0;
    hold = walkerSpeed >= kWalkerMovingSpeed || engine::Input::GetKey(engine::Key::Space);
  }
  if (hold) {
    SetVelocity({});
  } else if (_cfg->movementType == Dog::MovementType::Breadcrumbs) {
    BreadcrumbsMove(*parent, dt);
  } else {
    DirectMove(*parent, dt);
  }

  const float gap = engine::Distance(parentObject->transform().Position(), link->transform().Position());
  if (gap > kLeashBreakDistance) {
    if (PlayerController* player = _player.Get()) player->RemoveDog(_dog);
    return Dog::SCARE_EVENT;
  }
  return std::nullopt;
}

SteeringFollowPoint* FollowStateDog::ParentLink(engine::SceneObject& parentObject) {
  // Asked for every frame, and the same while the chain is: components are only ever added
  // after those an object has, so the first link found stays the first until it is destroyed.
  SteeringFollowPoint* link = _parentLink.Get();
  if (link && &link->sceneObject() == &parentObject && link->State() != engine::ComponentState::Destroyed) return link;
  link = parentObject.GetComponent<SteeringFollowPoint>();
  _parentLink = link;
  return link;
}

void FollowStateDog::DirectMove(const SteeringFollowPoint& parent, float dt) {
  const engine::Transform& self = _dog->transform();
  const engine::Vec3 offset = _followPoint->offset;
  const engine::Vec3 scale = self.LossyScale();
  const engine::Vec3 target =
      parent.transform().Position() + self.Rotation() * engine::Vec3{offset.x * scale.x, offset.y * scale.y, offset.z * scale.z};
  const engine::Vec3 v = target - self.Position();
  const float d = v.Length();
  engine::Vec3 heading = d > 0 ? v / d : engine::Vec3{};
  const bool along = d > 0 && AlongBlocker(heading, dt);
  if (d > kDirectTurnMinDistance) TurnTowards(along ? heading : v, dt);
  if (d <= _cfg->stopDistance)
    _currentSpeed -= kDirectBrakeFactor * _cfg->acceleration * dt;
  else
    _currentSpeed += _cfg->acceleration * dt;
  _currentSpeed = std::clamp(_currentSpeed, 0.0f, _cfg->maxSpeed);
  SetVelocity(heading * _currentSpeed);
}

void FollowStateDog::BreadcrumbsMove(SteeringFollowPoint& parent, float dt) {
  const engine::Vec3 position = _dog->transform().Position();
  const engine::Vec3 parentPosition = parent.transform().Position();
  // The way the parent took can lead through what has since come between: a view edge that
  // moved up with the camera, something that stopped on it. A dog pressed against it gives the
  // way up and makes for the parent itself, round the solid (the parent's newest crumb is kept:
  // it is where the parent stands or was a moment ago).
  engine::Vec3 away;
  if (parent.BreadcrumbsCount() > 1 && _dog->Blocked(away) && engine::Dot(parent.GetLastBreadcrumb() - position, away) < 0)
    while (parent.BreadcrumbsCount() > 1) parent.RemoveLastBreadcrumb();
  const int n = parent.BreadcrumbsCount();
  const engine::Vec3 crumb = parent.GetLastBreadcrumb();
  const engine::Vec3 v = crumb - position;
  const engine::Vec3 w = parentPosition - position;
  const float distance = v.Length();
  engine::Vec3 heading = distance > 0 ? v / distance : engine::Vec3{};
  const bool along = distance > 0 && AlongBlocker(heading, dt);
  if (w.Length() > kCrumbTurnMinDistance) TurnTowards(along ? heading : v, dt);

  const float gap = engine::Distance(parentPosition, _followPoint->transform().Position());
  const float room = (_dog->IsFirst() ? kFirstDogRoom : 1.0f) * _cfg->distanceToParent;
  const bool braking = n <= 0 || gap < room;
  if (braking) _currentSpeed *= kBrakeKeep;
  if (distance <= _cfg->arriveDistance)
    parent.RemoveLastBreadcrumb();
  else if (!braking)
    _currentSpeed += _cfg->acceleration * dt;
  _currentSpeed = std::clamp(_currentSpeed, 0.0f, _cfg->maxSpeed);
  SetVelocity(heading * _currentSpeed);
}

bool FollowStateDog::AlongBlocker(engine::Vec3& direction, float dt) {
  engine::Vec3 away;
  if (!_dog->Blocked(away)) {
    _unblockedTime += dt;
    if (_unblockedTime > kRoundSideMemory) _roundSide = 0;
    return false;
  }
  _unblockedTime = 0;
  const float into = engine::Dot(direction, away);
  if (into >= 0) return false;
  const engine::Vec3 along = direction - away * into;
  const float share = along.Length();
  if (share >= kHeadOnShare) {
    direction = along / share;
    return true;
  }
  // Head-on: round by the side the dog leans to (a fixed one when dead ahead), and by that side
  // until it is clear, or it would swing from end to end as the target passes from side to side.
  const engine::Vec3 side{-away.z, 0, away.x};
  if (_roundSide == 0) _roundSide = engine::Dot(side, direction) < 0 ? -1 : 1;
  direction = side * static_cast<float>(_roundSide);
  return true;
}

void FollowStateDog::TurnTowards(const engine::Vec3& direction, float dt) {
  // Turned about the up axis only: a crumb a little above or below must not tip the dog.
  const engine::Vec3 flat{direction.x, 0, direction.z};
  if (flat.Length() <= 1e-6f) return;
  engine::Rigidbody* body = _dog->Body();
  if (!body) return;
  const engine::Quat look = engine::Quat::LookRotation(flat.Normalized());
  body->SetRotation(engine::Quat::Slerp(body->Rotation(), look, std::clamp(_cfg->rotationSpeed * dt, 0.0f, 1.0f)));
}

void FollowStateDog::SetVelocity(const engine::Vec3& velocity) {
  if (engine::Rigidbody* body = _dog->Body()) body->SetVelocity(velocity);
}
