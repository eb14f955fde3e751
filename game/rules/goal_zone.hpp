#pragma once
// The home zone at the end of the course: a trigger volume tagged "GoalZone". When the level has
// loaded it draws how many of the level's dogs must be brought home (a percentage from
// GameSettings.goalSaveDogsRange); `_target` is where saved dogs run to. When the walker walks
// in, every dog of its chain is saved (it goes home) and counted; while too few have come home,
// the message display says how many are still missing ("{0} dogs left").
//
//   auto* zone = engine::SceneObject::FindWithTag("GoalZone")->GetComponent<GoalZone>();
//   popup->SetText("Save {0} dogs!", {std::to_string(zone->MinimumDogsToWin())});
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {
class Collider;
}
namespace Tessel {
class LevelLoaderSystemBase;
}
class UI_Message;

class GoalZone : public engine::Component {
 public:
  // Where saved dogs run to; null when not authored.
  engine::Transform* Target() const { return _target ? &_target->transform() : nullptr; }
  int MinimumDogsToWin() const { return _minimumDogsToWin; }
  int SavedDogs() const { return _savedDogs; }
  bool AllAtHome() const { return _allAtHome; }

  // Draws the number of dogs to save for `dogsInScene` dogs: p percent, p drawn from
  // [range.x, range.y) of the shared generator, rounded to the nearest whole dog (halves to even).
  static int DrawMinimumDogsToWin(int dogsInScene, int rangeMin, int rangeMaxExclusive);

  void OnCreate() override;
  void OnDestroy() override;
  void OnLevelLoaded();

  static constexpr const char* kDogsLeft = "{0} dogs left";
  static constexpr float kDogsLeftShownFor = 4;  // seconds

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<GoalZone>& t);

 private:
  engine::Ref<engine::SceneObject> _target;
  int32_t _minimumDogsToWin = 1;
  bool _allAtHome = false;
  int32_t _savedDogs = 0;
  engine::Ref<UI_Message> _message;
  engine::Ref<Tessel::LevelLoaderSystemBase> _levelLoader;
};
