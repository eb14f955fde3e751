// Path obstacles (a PathFollower moving an Obstacle) on the real templates: who stops them, how
// they move on, and which contacts they ignore.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/scene_object.hpp"
#include "engine/tween/path.hpp"
#include "game/world/cookie.hpp"
#include "game/world/obstacle.hpp"
#include "tests/game/world/world_fixture.hpp"

using engine::Json;
using engine::Vec3;

namespace {

class PathObstacles : public world_test::WorldTest {
 protected:
  // The template at the origin on a straight path 20 units along +x, walked in 10 s.
  Obstacle* Along(const std::string& path) {
    // 20 units in 10 s is 2 units a second on average, so an obstacle that nobody stops still has
    // path left when a case ends.
    Json object = {{"name", "Placed"}, {"template", path},
                   {"components", {{{"type", "PathFollower"},
                                    {"fields", {{"waypoints", {{20, 0, 0}}}, {"duration", 10}, {"pathType", "Linear"},
                                                {"pathMode", "Open"}, {"loops", 1}}}}}}};
    engine::SceneObject* placed = Place(object);
    return placed ? placed->GetComponent<Obstacle>() : nullptr;
  }
  static float X(const Obstacle* o) { return o->transform().Position().x; }
  // Keeps `other` `gap` behind (negative) or ahead of the obstacle, as something walking with it.
  void Escort(engine::SceneObject* other, const Obstacle* obstacle, float gap, float seconds) {
    for (float t = 0; t < seconds; t += frameTime) {
      // Set from the obstacle's position before the step, so the gap is off by one frame's travel
      // while the obstacle moves.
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
    // The companion now stays put, so a moving obstacle leaves this x within half a second while a
    // stopped one keeps exactly the same value.
    const float x = X(cyclist);
    StepSeconds(0.5f);
    EXPECT_EQ(X(cyclist) == x, c.stops) << c.what << ": a stopped obstacle stands still";
    // Both are removed and two frames run, so that the next case starts on a clear path.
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
  // Ends the contact by moving the dog 30 units aside; the pause is measured from here, not from
  // the first touch.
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
    // Noted on every frame, since a short resume followed by a new stop would be missed by a check
    // at the end.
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

// ---- the shipped parks ----

class Parks : public world_test::WorldTest {};

TEST_F(Parks, EveryParkHasCookiesAndHazardsThatKeepClearOfWaitingDogs) {
  const std::string root = engine->Content().PathOf("Resources/Sections/Park");
  int parks = 0;
  // Walks the folder, so a park added later is checked without being listed here. The count at the
  // end has to be raised with it, and also catches an empty or incomplete folder.
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    const std::string path = "Sections/Park/" + entry.path().stem().string();
    engine::SceneObject* park = Template(path);
    ASSERT_NE(park, nullptr);
    std::vector<Vec3> dogs, cookies;
    std::vector<const engine::PathFollower*> hazards;
    for (const auto& child : park->Children()) {
      if (child->GetComponent<Dog>()) dogs.push_back(child->transform().LocalPosition());
      if (child->GetComponent<Cookie>()) cookies.push_back(child->transform().LocalPosition());
      if (auto* follower = child->GetComponent<engine::PathFollower>()) hazards.push_back(follower);
    }
    EXPECT_GE(cookies.size(), 7u) << path;
    EXPECT_GE(hazards.size(), 1u) << path;
    for (const Vec3& c : cookies)
      for (const Vec3& d : dogs) EXPECT_GT((c - d).Length(), 1.0f) << path << ": a cookie under a waiting dog";
    // A waiting dog is in nobody's way: an obstacle that stopped for it would stand for good.
    for (const engine::PathFollower* hazard : hazards) {
      // The route starts at the hazard's own place and goes on through its waypoints; without the
      // first point the opening stretch would go unchecked.
      std::vector<Vec3> points{hazard->transform().LocalPosition()};
      points.insert(points.end(), hazard->waypoints.begin(), hazard->waypoints.end());
      const engine::Path route(points, hazard->pathType, hazard->pathMode, hazard->resolution);
      // About 200 samples along the route, so 20 units are checked roughly every 0.1 units, a fine
      // step beside the 2-unit clearance.
      for (float f = 0; f <= 1; f += 0.005f)
        for (const Vec3& d : dogs)
          EXPECT_GT((route.PointAt(f) - d).Length(), 2.0f) << path << " " << hazard->Name() << " passes a waiting dog";
      // The average speed must lie between 1 and 4.5 units a second: 20 units in 10 s gives 2 and
      // passes, while 20 units in 4 s gives 5 and fails.
      EXPECT_GT(route.Length() / hazard->duration, 1.0f) << path << " " << hazard->Name();
      EXPECT_LT(route.Length() / hazard->duration, 4.5f) << path << " " << hazard->Name();
    }
    ++parks;
  }
  EXPECT_EQ(parks, 9);
}

TEST_F(Parks, EveryRoadLaneHasACookieBesideTheCrossing) {
  const std::string root = engine->Content().PathOf("Resources/Sections/Road");
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    const std::string path = "Sections/Road/" + entry.path().stem().string();
    engine::SceneObject* road = Template(path);
    ASSERT_NE(road, nullptr);
    for (const auto& lane : road->Children()) {
      // A lane is a child whose name begins with "Traffic": rfind from position 0 can match
      // nowhere but at the start.
      if (lane->Name().rfind("Traffic", 0) != 0) continue;
      // Set by a cookie at the lane's z, with 0.01 of slack for rounding; its x is left free.
      bool cookie = false;
      for (const auto& child : road->Children())
        cookie = cookie || (child->GetComponent<Cookie>() &&
                            std::abs(child->transform().LocalPosition().z - lane->transform().LocalPosition().z) < 0.01f);
      EXPECT_TRUE(cookie) << path << " " << lane->Name();
    }
  }
}
