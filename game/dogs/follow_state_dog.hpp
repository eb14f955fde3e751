#pragma once
// A chained dog follows the member in front of it (its link's parent): straight at a point beside
// it (MovementType::Direct), or over the parent's breadcrumbs, oldest first
// (MovementType::Breadcrumbs), braking once within its keep-distance. It leaves the chain, scared,
// when more than kLeashBreakDistance from its parent. In GameMode::Breadcrumbs the dogs stand
// while the walker moves (or Space is held) and walk the marked path when it stops.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "framework/core/fsm_state.hpp"
#include "game/dogs/dog.hpp"

class PlayerController;
class SteeringFollowPoint;

class FollowStateDog : public Tessel::Fsm::FSMState {
 public:
  static constexpr float kLeashBreakDistance = 8;

  explicit FollowStateDog(Dog& dog);

  float CurrentSpeed() const { return _currentSpeed; }

 protected:
  void OnEnter() override;
  Tessel::Fsm::FsmEvent OnUpdate() override;

 private:
  void DirectMove(const SteeringFollowPoint& parent, float dt);
  void BreadcrumbsMove(SteeringFollowPoint& parent, float dt);
  // While the dog is pressed against something solid and `direction` (unit) leads into it, turns
  // `direction` along the solid's face and says so. (The turn towards a direction left alone
  // takes the unnormalised one, as it always has: a rounding apart sends a chain elsewhere.)
  bool AlongBlocker(engine::Vec3& direction, float dt);
  void TurnTowards(const engine::Vec3& direction, float dt);
  void SetVelocity(const engine::Vec3& velocity);
  // The link of the member in front, on `parentObject`.
  SteeringFollowPoint* ParentLink(engine::SceneObject& parentObject);

  Dog* _dog;
  engine::Ref<PlayerController> _player;
  engine::Ref<SteeringFollowPoint> _followPoint;
  engine::Ref<SteeringFollowPoint> _parentLink;  // last found by ParentLink
  const Dog::DogConfig* _cfg;
  float _currentSpeed = 0;
  int _roundSide = 0;  // -1 or 1 while going round something head-on, else 0
  float _unblockedTime = 0;
};
