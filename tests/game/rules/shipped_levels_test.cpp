// Every shipped level, as the real generator builds it from its level number: it has its home
// zone, and the number of dogs it asks for is at least one and at most the dogs on its course.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "game/dogs/dog.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/goal_zone.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

class ShippedLevels : public testing_support::GameSceneTest {};

TEST_F(ShippedLevels, EveryLevelAsksForAtLeastOneDogAndNoMoreThanItsCourseHolds) {
  const engine::Vec2Int range = GameData::Settings()->goalSaveDogsRange;
  ASSERT_LT(range.x, range.y);
  int loaded = 0;
  const auto count = loader->OnLevelLoaded.Add([&] { ++loaded; });
  for (int level = 0; level < 100; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    progression->SetCurrentLevel(level);
    loader->Load(level);
    for (int f = 0; f < 200 && loaded == level; ++f) StepFrames(1);
    ASSERT_EQ(loaded, level + 1) << "loaded";
    engine::SceneObject* zoneObject = engine->FindWithTag("GoalZone");
    ASSERT_NE(zoneObject, nullptr);
    auto* zone = zoneObject->GetComponent<GoalZone>();
    ASSERT_NE(zone, nullptr);
    int dogs = 0;
    for (Dog* dog : engine->FindObjectsOfType<Dog>())
      if (dog->Enabled()) ++dogs;
    EXPECT_GE(zone->MinimumDogsToWin(), 1);
    EXPECT_LE(zone->MinimumDogsToWin(), dogs);
    // Whatever percentage of the range is drawn.
    for (int p : {range.x, range.y - 1}) {
      const int asked = static_cast<int>(std::nearbyint(static_cast<float>(p) / 100.0f * static_cast<float>(dogs)));
      EXPECT_GE(asked, 1) << p << " %";
      EXPECT_LE(asked, dogs) << p << " %";
    }
  }
  loader->OnLevelLoaded.Remove(count);
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

}  // namespace
