// The home zone's number of dogs to save, drawn when the level has loaded.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene_object.hpp"
#include "game/dogs/dog.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/goal_zone.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

class GoalZoneTest : public testing_support::GameSceneTest {};

TEST_F(GoalZoneTest, TheNumberToSaveIsTheDrawnShareOfTheLevelsDogsRoundedHalfToEven) {
  const struct {
    // Bounds one apart leave a single percentage to draw, which makes the result predictable. Of
    // 10 dogs, 25% is 2.5 and becomes 2, 35% is 3.5 and becomes 4, 45% is 4.5 and becomes 4. Equal
    // bounds count as that percentage.
    int dogs, lowest, highest, expected;
  } cases[] = {
      {10, 50, 51, 5}, {10, 25, 26, 2}, {10, 35, 36, 4}, {10, 45, 46, 4}, {10, 30, 30, 3}, {7, 100, 101, 7},
      {10, 0, 0, 0},   {0, 50, 51, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dogs << " dogs, " << c.lowest << " to " << c.highest);
    engine::SceneObject* level = MakeObject("Level");
    for (int i = 0; i < c.dogs; ++i) {
      engine::SceneObject* dog = MakeObject("Dog");
      dog->transform().SetParent(&level->transform());
      dog->AddComponent<Dog>();
    }
    engine::SceneObject* resting = MakeObject("Resting dog");  // not counted: switched off
    resting->transform().SetParent(&level->transform());
    // If it were counted, the first row would have 11 dogs, and 5.5 would round to 6 instead of 5.
    resting->AddComponent<Dog>()->SetEnabled(false);
    engine::SceneObject* zoneObject = MakeObject("GoalZone");
    zoneObject->transform().SetParent(&level->transform());
    auto* zone = zoneObject->AddComponent<GoalZone>();
    EXPECT_EQ(zone->MinimumDogsToWin(), 1) << "before the level has loaded";
    // Has to be set before the notification, which is when the zone draws.
    GameData::Settings()->goalSaveDogsRange = {c.lowest, c.highest};
    loader->NotifyLevelLoaded();
    StepFrames(1);
    EXPECT_EQ(zone->MinimumDogsToWin(), c.expected);
    // Destroyed at once, so this row's dogs and zone are gone before the next row builds its own.
    engine->DestroyImmediate(level);
  }
}

TEST_F(GoalZoneTest, EveryPercentageOfTheRangeIsDrawn) {
  // With 100 dogs the number to save equals the percentage drawn, and 200 draws make it
  // practically impossible to miss one of four values.
  for (int i = 0; i < 100; ++i) MakeObject("Dog")->AddComponent<Dog>();
  auto* zone = MakeObject("GoalZone")->AddComponent<GoalZone>();
  GameData::Settings()->goalSaveDogsRange = {20, 24};
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    zone->OnLevelLoaded();
    seen.insert(zone->MinimumDogsToWin());
  }
  EXPECT_EQ(seen, (std::set<int>{20, 21, 22, 23})) << "the upper bound is left out";
}

}  // namespace
