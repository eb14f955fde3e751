// What the bot reads of a road, on a real lane of cars: a car held for good by something sitting
// in front of it stands while a chain crosses behind it, and one stopped a moment does not.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "game/bot/course_view.hpp"
#include "game/bot/traffic_forecast.hpp"
#include "game/world/moving_spawner.hpp"
#include "game/world/obstacle_mover.hpp"
#include "tests/game/world/world_fixture.hpp"

namespace {

class CourseViewTest : public world_test::WorldTest {
 protected:
  // A lane along z=3 whose cars come out at x=-14 every 3 s and drive towards +x.
  void Build() {
    root = engine->CreateObject("Level");
    engine::SceneObject* lane = Place({{"name", "Lane"},
                                       {"position", {-14, 0, 3}},
                                       {"components",
                                        {{{"type", "MovingSpawner"},
                                          {"fields",
                                           {{"_prefabs", {{{"template", "Cars/SmallCar"}}}},
                                            {"_minTime", 3},
                                            {"_maxTime", 3},
                                            {"_speed", 4},
                                            {"direction", "Right"}}}}}}},
                                      &root->transform());
    ASSERT_NE(lane, nullptr);
    spawner = lane->GetComponent<MovingSpawner>();
    view.Scan(*root);
    ASSERT_EQ(view.Roads().size(), 1u);
  }
  void Step(float seconds) {
    for (float t = 0; t < seconds; t += frameTime) {
      StepFrames(1);
      view.Update(engine::Time::TimeSinceStart(), frameTime);
    }
  }
  // Steps until the lane's first car has stopped; false when it has not within 10 s.
  bool UntilTheCarStops() {
    for (float t = 0; t < 10; t += frameTime) {
      if (FirstCar() && FirstCar()->IsPaused()) return true;
      Step(frameTime);
    }
    return false;
  }
  ObstacleMover* FirstCar() const {
    const auto& cars = spawner->sceneObject().Children();
    return cars.empty() ? nullptr : cars.front()->GetComponent<ObstacleMover>();
  }
  // The road as seen now, and the verdict on a walker and a dog at x=2 waiting at its kerb.
  bot::Verdict Judge(std::vector<bot::LaneSeen>& seen) const {
    view.SeeRoad(view.Roads()[0], engine::Time::TimeSinceStart(), seen);
    const std::vector<bot::ChainMember> chain{{2, 0}, {2, -1.2f}};
    return bot::JudgeCrossing(seen, chain, {});
  }

  engine::SceneObject* root = nullptr;
  MovingSpawner* spawner = nullptr;
  bot::CourseView view;
};

TEST_F(CourseViewTest, ACarHeldForGoodUpTheLaneIsNoReasonToWait) {
  Build();
  // A dog sits on the road in the first car's way, 6 units up the lane from the crossing.
  engine::SceneObject* dog = StandIn("Dog", {-4, 0, 3});
  ASSERT_TRUE(UntilTheCarStops());
  ObstacleMover* car = FirstCar();
  std::vector<bot::LaneSeen> seen;
  Step(2);
  EXPECT_FALSE(Judge(seen).clear) << "stopped a moment, it may drive on over the crossing";
  ASSERT_EQ(seen[0].cars.size(), 1u);
  EXPECT_FALSE(seen[0].cars[0].parked);
  Step(10);
  EXPECT_TRUE(Judge(seen).clear) << "held there for good: the chain crosses in front of it";
  EXPECT_TRUE(seen[0].cars[0].parked);
  // The dog gone, the car drives on and is a car like any other again.
  dog->transform().SetPosition({-4, 0, 40});
  Step(settings->obstaclePauseOnTouch + 0.2f);
  ASSERT_FALSE(car->IsPaused());
  Judge(seen);
  ASSERT_EQ(seen[0].cars.size(), 1u);
  EXPECT_FALSE(seen[0].cars[0].parked);
}

TEST_F(CourseViewTest, AParkedCarOverTheCrossingStillBlocksIt) {
  Build();
  // This time the dog sits just past the crossing, so the held car stands across it.
  StandIn("Dog", {3.8f, 0, 3});
  ASSERT_TRUE(UntilTheCarStops());
  Step(11);
  std::vector<bot::LaneSeen> seen;
  EXPECT_FALSE(Judge(seen).clear);
  EXPECT_TRUE(seen[0].cars[0].parked);
}

}  // namespace
