#include "game/world/obstacle.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/contact.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/misc_utils.hpp"
#include "game/world/obstacle_rules.hpp"

void Obstacle::OnCreate() { _path.Reset(GetComponent<engine::PathFollower>()); }

void Obstacle::Resume() {
  _paused = false;
  if (engine::PathFollower* path = _path.Get()) path->Play();
}

void Obstacle::OnContactStay(const engine::Contact& contact) {
  if (_paused || !contact.otherObject) return;
  engine::PathFollower* path = _path.Get();
  if (!path || ObstacleRules::IgnoresContactWith(*contact.otherObject)) return;
  if (contact.otherObject->CompareTag("Player")) {
    if (Tessel::MiscUtils::IsFacing(transform(), ObstacleRules::OtherPosition(contact), kWalkerFacingCosine)) {
      path->Pause();
      _paused = true;
    }
  } else if (contact.otherObject->CompareTag("Dog")) {
    // A dog stops it from any side: it must never be run over from behind.
    _paused = true;
    path->Pause();
  }
}

void Obstacle::OnContactEnd(const engine::Contact& contact) {
  if (!contact.otherObject || !_path || ObstacleRules::IgnoresContactWith(*contact.otherObject)) return;
  // Every ending contact schedules its own resume; one still touching stops it again next step.
  Invoke([this] { Resume(); }, ObstacleRules::PauseOnTouch());
}

void Obstacle::Describe(engine::TypeBuilder<Obstacle>& t) {
  engine::RegisterEnum<ObstacleType>({{"Normal", 0}, {"Kill", 1}});
  t.Base<engine::Component>();
  t.Field("obstacleType", &Obstacle::obstacleType);
  t.Method("Resume", &Obstacle::Resume);
}

PAWTRAIL_REFLECT(Obstacle, "Obstacle") { Obstacle::Describe(t); }
