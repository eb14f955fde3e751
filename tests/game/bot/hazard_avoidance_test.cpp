// How the bot steers a chain past a park hazard, on the real walker and the real cyclist riding to
// and fro across the course: only dogs come to harm, so a walker alone goes straight on; a dog
// behind it makes it wait for the cyclist to pass; a chain on the cyclist's way walks straight
// off it the way the walker crosses it; a cyclist stopped by a touch is no danger
// while it stands, and none to wait for while the walker keeps it stopped; and a crossing waits
// for a cyclist just past the road that the chain would walk into.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/bot/course_view.hpp"
#include "game/bot/hazard_avoidance.hpp"
#include "game/bot/trail.hpp"
#include "game/bot/view_edges.hpp"
#include "engine/core/time.hpp"
#include "game/player/player_controller.hpp"
#include "game/world/obstacle.hpp"
#include "tests/game/world/world_fixture.hpp"

using engine::Vec3;

namespace {

constexpr float kNoKerb = std::numeric_limits<float>::infinity();

class HazardAvoidanceTest : public world_test::WorldTest {
 protected:
  // A level with the walker at `walkerAt`, come along x = walkerAt.x from `cameFromZ`, and a
  // cyclist starting at `start` that rides along `waypoints` (to and fro, or round and round).
  void Build(const Vec3& walkerAt, float cameFromZ, const Vec3& start, const engine::Json& waypoints, bool ring) {
    root = engine->CreateObject("Level");
    SpawnWalker(walkerAt);
    walker->transform().SetParent(&root->transform(), true);
    engine::Json path = {{"waypoints", waypoints}, {"duration", ring ? 6.5 : 4.2}};
    if (ring)
      path.update({{"pathType", "CatmullRom"}, {"pathMode", "Closed"}});
    else
      path.update({{"pathType", "Linear"}, {"pathMode", "Open"}, {"loopType", "Yoyo"}});
    engine::SceneObject* placed =
        Place({{"name", "Cyclist"}, {"template", "Obstacles/Cyclist"}, {"position", {start.x, start.y, start.z}},
               {"components", {{{"type", "PathFollower"}, {"fields", path}}}}},
              &root->transform());
    ASSERT_NE(placed, nullptr);
    cyclist = placed->GetComponent<Obstacle>();
    StepFrames(1);
    view.Scan(*root);
    ASSERT_EQ(view.Hazards().size(), 1u);
    const float step = cameFromZ < walkerAt.z ? bot::Trail::kSpacing : -bot::Trail::kSpacing;
    for (float z = cameFromZ; (z - walkerAt.z) * step < 0; z += step) trail.Add({walkerAt.x, 0, z});
    trail.Add(walkerAt);
  }
  // One of the invisible walls at the edges of the view, along the course at x.
  void Wall(float x) {
    engine::SceneObject* wall = engine->CreateObject("Wall");
    wall->SetLayer(engine->GetLayers().NameToLayer("Boundary"));
    wall->transform().SetPosition({x, 1, 0});
    wall->AddComponent<engine::BoxCollider>()->size = {0.2f, 2, 60};
  }
  // A cyclist riding from x = -3 to 3 and back along z = 5.
  void BuildToAndFro(const Vec3& walkerAt) { Build(walkerAt, walkerAt.z - 8, {-3, 0, 5}, {{3, 0, 5}}, false); }

  engine::SceneObject* root = nullptr;
  Obstacle* cyclist = nullptr;
  bot::CourseView view;
  bot::Trail trail;
  bot::ViewEdges edges;
};

TEST_F(HazardAvoidanceTest, AWalkerAloneGoesStraightThroughAHazardsWay) {
  // In the middle of the cyclist's run, where a chain would go round by an end of it.
  BuildToAndFro({0, 0, 2});
  bot::HazardAvoidance hazards(view, trail, edges);
  const Vec3 way = hazards.Steer({0, 0, 12}, false, std::vector<bot::ChainMember>{{0, 2}}, kNoKerb);
  EXPECT_NEAR(way.z, 1, 1e-4f);
  EXPECT_FALSE(hazards.Held());
}

TEST_F(HazardAvoidanceTest, AChainWaitsForTheHazardToPass) {
  // The walker at the end of the cyclist's run, which rides off from there as slowly as the dog
  // behind would cross its way.
  BuildToAndFro({-3, 0, 2});
  bot::HazardAvoidance hazards(view, trail, edges);
  const Vec3 way = hazards.Steer({-3, 0, 12}, false, std::vector<bot::ChainMember>{{-3, 2}, {-3, 0.8f}}, kNoKerb);
  EXPECT_TRUE(hazards.Held());
  EXPECT_LT(way.Length(), 1e-4f) << "standing keeps the dog clear";
}

TEST_F(HazardAvoidanceTest, AChainGoingBackOverAHazardsWayWalksOnOffItBackwards) {
  // The walker heads back down the course for a dog left behind the cyclist's way, its dog
  // following from further on: on the way, it walks on down off it, not about and up again,
  // which left the dog standing on the way and the walker never getting past it.
  Build({0, 0, 5.6f}, 14, {-3, 0, 5}, {{3, 0, 5}}, false);
  bot::HazardAvoidance hazards(view, trail, edges);
  const std::vector<bot::ChainMember> chain{{0, 5.6f}, {0, 6.8f}};
  const Vec3 way = hazards.Steer({0, 0, 0}, true, chain, kNoKerb);
  EXPECT_NEAR(way.z, -1, 1e-4f);
  EXPECT_FALSE(hazards.Held());
  EXPECT_NEAR(hazards.Steer({0, 0, 12}, true, std::vector<bot::ChainMember>{{0, 5.6f}, {0, 4.4f}}, kNoKerb).z, 1, 1e-4f)
      << "going on up the course, it walks on up off it";
}

TEST_F(HazardAvoidanceTest, AHazardStoppedByATouchIsNoDangerWhileItStands) {
  // A cyclist going round a ring about (0, 5), stopped by the dog it has come up to; the walker
  // has come down through the ring and walks on away from it.
  Build({-2.4f, 0, -1.5f}, 5, {-3.4f, 0, 1.6f}, {{3.4, 0, 1.6}, {3.4, 0, 8.4}, {-3.4, 0, 8.4}}, true);
  engine::SceneObject* dog = StandIn("Dog", {-2.4f, 0, 1.6f});
  ASSERT_GT(StepUntil([&] { return cyclist->IsPaused(); }, 1), -1);
  view.Update(engine::Time::TimeSinceStart(), frameTime);
  bot::HazardAvoidance hazards(view, trail, edges);
  const Vec3 at = dog->transform().Position();
  const Vec3 way = hazards.Steer({-2.4f, 0, -12}, false, std::vector<bot::ChainMember>{{-2.4f, -1.5f}, {at.x, at.z}}, kNoKerb);
  EXPECT_FALSE(hazards.Held()) << "walking on takes the dog away before it moves again";
  EXPECT_LT(way.z, -0.9f);
}

TEST_F(HazardAvoidanceTest, AWalkerThatStopsAHazardHeadOnWalksOnPastIt) {
  // The cyclist rides round a ring about (0, 5) and up to the walker, who has come up a line
  // across the ring's near side with four dogs strung out behind, on a course too narrow to go
  // round the ring: standing would keep the cyclist stopped for ever, and walking on leaves it
  // stopped while the chain goes by its front.
  Wall(-5);
  Wall(5);
  Build({0.6f, 0, 0.8f}, -10, {-3.4f, 0, 1.6f}, {{3.4, 0, 1.6}, {3.4, 0, 8.4}, {-3.4, 0, 8.4}}, true);
  ASSERT_GT(StepUntil([&] { return cyclist->IsPaused(); }, 2), -1);
  StepSeconds(0.5f);
  ASSERT_TRUE(cyclist->IsPaused()) << "the walker in its way keeps it stopped";
  view.Update(engine::Time::TimeSinceStart(), frameTime);
  bot::HazardAvoidance hazards(view, trail, edges);
  const Vec3 at = walker->transform().Position();
  std::vector<bot::ChainMember> chain{{at.x, at.z}};
  for (int k = 1; k <= 4; ++k) chain.push_back({at.x, at.z - 2.4f * static_cast<float>(k)});
  const Vec3 way = hazards.Steer({at.x, 0, 12}, false, chain, kNoKerb);
  EXPECT_FALSE(hazards.Held());
  EXPECT_GT(way.z, 0.9f);
}

TEST_F(HazardAvoidanceTest, ACrossingWaitsForAHazardJustPastTheRoadThatTheChainWouldWalkInto) {
  // A road ends at z=0, 5 short of the cyclist's way; the chain waits at its kerb, timed so that
  // the dog would come onto the way as the cyclist rides by at x=0.
  BuildToAndFro({0, 0, -3.5f});
  bot::HazardAvoidance hazards(view, trail, edges);
  const std::vector<bot::ChainMember> chain{{0, -3.5f}, {0, -4.7f}};
  EXPECT_FALSE(hazards.ClearToCross(chain, 0));
  EXPECT_TRUE(hazards.ClearToCross(std::vector<bot::ChainMember>{{0, -3.5f}}, 0)) << "a walker alone";
  // Once it has gone by, on to the end of its run and back, the chain goes.
  StepUntil([&] {
    view.Update(engine::Time::TimeSinceStart(), frameTime);
    return false;
  }, 2.1f);
  EXPECT_TRUE(hazards.ClearToCross(chain, 0));
}

}  // namespace
