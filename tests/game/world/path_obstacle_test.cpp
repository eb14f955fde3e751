// Path obstacles (a PathFollower moving an Obstacle) on the real templates: who stops them, how
// they move on, and which contacts they ignore.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/scene_object.hpp"
#include "game/world/obstacle.hpp"
#include "tests/game/world/world_fixture.hpp"

using engine::Json;
using engine::Vec3;

namespace {

class PathObstacles : public world_test::WorldTest {
 protected:
  // The template at the origin on a straight path 20 units along +x, walked in 10 s.
  Obstacle* Along(const std::string& path) {
    Json object = {{"name", "Placed"}, {"template", path},
                   {"components", {{{"type", "PathFollower"},
                                    {"fields", {{"waypoints", {{20, 0, 0}}}, {"duration", 10}, {"pathType", "Linear"},
                                                {"pathMode", "Open"}, {"loops", 1}}}}}}};
    std::unique_ptr<engine::SceneObject> read = engine->Content().ReadObject(object, "test placement");
    if (!read) return nullptr;
    return engine->Instantiate(*read)->GetComponent<Obstacle>();
  }
  static float X(const Obstacle* o) { return o->transform().Position().x; }
  // Keeps `other` `gap` behind (negative) or ahead of the obstacle, as something walking with it.
  void Escort(engine::SceneObject* other, const Obstacle* obstacle, float gap, float seconds) {
    for (float t = 0; t < seconds; t += frameTime) {
      other->transform().SetPosition({X(obstacle) + gap, 0, 0});
      StepFrames(1);
    }
  }
};

TEST_F(PathObstacles, ADogStopsItFromAnySideTheWalkerOnlyFromTheFront) {
  const struct {
    const char* what;
    const char* tag;
    float gap;  // where it walks, from the obstacle's centre along the path
    bool stops;
  } cases[] = {
      {"dog behind", "Dog", -1.1f, true},
      {"dog in front", "Dog", 1.1f, true},
      {"walker behind", "Player", -1.15f, false},
      {"walker in front", "Player", 1.15f, true},
  };
  for (const auto& c : cases) {
    Obstacle* cyclist = Along("Obstacles/Cyclist");
    ASSERT_NE(cyclist, nullptr);
    StepFrames(1);
    engine::SceneObject* other = StandIn(c.tag, {X(cyclist) + c.gap, 0, 0});
    Escort(other, cyclist, c.gap, 1);
    EXPECT_EQ(cyclist->IsPaused(), c.stops) << c.what;
    const float x = X(cyclist);
    StepSeconds(0.5f);
    EXPECT_EQ(X(cyclist) == x, c.stops) << c.what << ": a stopped obstacle stands still";
    engine->DestroyImmediate(&cyclist->sceneObject());
    engine->DestroyImmediate(other);
    StepFrames(2);
  }
}

TEST_F(PathObstacles, ItMovesOnThePauseAfterTheContactEnds) {
  Obstacle* mower = Along("Obstacles/Mower");
  StepFrames(1);
  engine::SceneObject* dog = StandIn("Dog", {X(mower) + 0.85f, 0, 0});
  ASSERT_GT(StepUntil([&] { return mower->IsPaused(); }, 1), 0);
  StepSeconds(3);
  EXPECT_TRUE(mower->IsPaused()) << "it waits while the dog stays";
  const float x = X(mower);
  dog->transform().SetPosition({0, 0, 30});
  const float moved = StepUntil([&] { return X(mower) > x; }, 3);
  EXPECT_NEAR(moved, settings->obstaclePauseOnTouch, 3 * frameTime);
  EXPECT_FALSE(mower->IsPaused());
}

TEST_F(PathObstacles, ContactsOnIgnoredLayersNeitherStopNorResumeIt) {
  Obstacle* jogger = Along("Obstacles/Jogger");
  StepFrames(1);
  // A dog-tagged helper on "Ignore Raycast" walks into it: no stop.
  engine::SceneObject* helper = StandIn("Dog", {X(jogger) + 0.55f, 0, 0}, "Ignore Raycast");
  Escort(helper, jogger, 0.55f, 1);
  EXPECT_FALSE(jogger->IsPaused());
  // Stopped by a dog ahead, it does not move on when the helper's contact ends.
  engine::SceneObject* dog = StandIn("Dog", {X(jogger) + 0.6f, 0, 0});
  ASSERT_GT(StepUntil([&] { return jogger->IsPaused(); }, 1), 0);
  helper->transform().SetPosition({0, 0, 40});
  const float x = X(jogger);
  bool everMoving = false;
  for (float t = 0; t < settings->obstaclePauseOnTouch + 0.5f; t += frameTime) {
    StepFrames(1);
    everMoving = everMoving || !jogger->IsPaused();
  }
  EXPECT_FALSE(everMoving);
  EXPECT_EQ(X(jogger), x);
  (void)dog;
}

TEST_F(PathObstacles, TheParksObstaclesKillExceptTheJogger) {
  const struct {
    const char* path;
    ObstacleType type;
  } cases[] = {{"Obstacles/Cyclist", ObstacleType::Kill}, {"Obstacles/BeachBall", ObstacleType::Kill},
               {"Obstacles/Mower", ObstacleType::Kill}, {"Obstacles/Jogger", ObstacleType::Normal}};
  for (const auto& c : cases) {
    engine::SceneObject* t = Template(c.path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Tag(), "Enemy") << c.path;
    EXPECT_EQ(engine::Layers::ToName(t->Layer()), "Obstacle") << c.path;
    ASSERT_NE(t->GetComponent<Obstacle>(), nullptr) << c.path;
    EXPECT_EQ(t->GetComponent<Obstacle>()->obstacleType, c.type) << c.path;
    EXPECT_NE(t->GetComponent<engine::PathFollower>(), nullptr) << c.path;
  }
}

}  // namespace
