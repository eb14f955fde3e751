#pragma once
// The game's goal, the data asset every level template names: the level is won when the walker
// has brought enough dogs into the home zone (the zone's AllAtHome), and lost as soon as fewer
// dogs are left than the zone asks for. In a frame where both hold, the win counts. Debug keys:
// W saves every dog still out and wins, L loses (also in the same frame as W).
//
// It is shared by every level; Init takes the dogs and the home zone of the level now present.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/levels/goal.hpp"

class Dog;
class GoalZone;

class GameGoal : public Tessel::Goal {
 public:
  static constexpr const char* kNoGoalZone = "You have to add a goa zone to the level";

  void Init() override;
  void End() override {}
  void UpdateStatus() override;

  void CheckFail();
  void CheckSuccess();
  void CheckCheats();

  GoalZone* Zone() const { return _goalZone.Get(); }
  int DogCount() const { return static_cast<int>(_dogs.size()); }

  static void Describe(engine::TypeBuilder<GameGoal>& t);

 private:
  std::vector<engine::Ref<Dog>> _dogs;
  engine::Ref<GoalZone> _goalZone;
};
