#include "game/rules/game_goal.hpp"

#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"
#include "game/dogs/dog.hpp"
#include "game/rules/goal_zone.hpp"

void GameGoal::Init() {
  SetStatus(Tessel::GoalStatus::Playing);
  _dogs.clear();
  for (Dog* dog : engine::Engine::Instance()->FindObjectsOfType<Dog>())
    if (dog->Enabled()) _dogs.push_back(dog);
  engine::SceneObject* zone = engine::SceneObject::FindWithTag("GoalZone");
  _goalZone = zone ? zone->GetComponent<GoalZone>() : nullptr;
  if (!_goalZone) {
    // The one line about it, naming the level's file: such a level can be neither won nor lost.
    engine::SceneObject* level = engine::SceneObject::FindWithTag("Level");
    engine::Log::Error(level ? engine::ContentFileOf(*level) + ": " + kNoGoalZone : std::string(kNoGoalZone));
  }
}

void GameGoal::UpdateStatus() {
  if (!_goalZone || Status() != Tessel::GoalStatus::Playing) return;
  CheckFail();
  CheckSuccess();
  CheckCheats();
}

void GameGoal::CheckFail() {
  int left = 0;
  // A dog that has gone (it ran away for good and disappeared) is lost like a dead one.
  for (const auto& dog : _dogs)
    if (dog && dog->State() != Dog::DogState::Death) ++left;
  if (left < _goalZone->MinimumDogsToWin()) SetStatus(Tessel::GoalStatus::Fail);
}

void GameGoal::CheckSuccess() {
  if (_goalZone->AllAtHome()) SetStatus(Tessel::GoalStatus::Success);
}

void GameGoal::CheckCheats() {
  if (engine::Input::GetKeyDown(engine::Key::W)) {
    SetStatus(Tessel::GoalStatus::Success);
    for (const auto& dog : _dogs)
      if (dog && dog->State() != Dog::DogState::Death && dog->State() != Dog::DogState::AtHome) dog->SavedAtHome();
  }
  if (engine::Input::GetKeyDown(engine::Key::L)) SetStatus(Tessel::GoalStatus::Fail);
}

void GameGoal::Describe(engine::TypeBuilder<GameGoal>& t) { t.Base<Tessel::Goal>(); }

PAWTRAIL_REFLECT(GameGoal, "GameGoal") { GameGoal::Describe(t); }
