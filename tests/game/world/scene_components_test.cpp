// The small scene components: placeholders under skins, spawn points, glides and the path logger.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/tween/path_follower.hpp"
#include "game/world/path_options.hpp"
#include "game/world/placeholder.hpp"
#include "game/world/smooth_move_to.hpp"
#include "game/world/spawn_point.hpp"
#include "tests/game/world/world_fixture.hpp"

using engine::Json;
using engine::Vec3;

namespace {

// Places small scenes written as JSON, runs frames and checks what four scene components did to
// their objects. Placeholders are tried under a skinned dog with the four mixes of hideOnPlay and
// usePlaceholders, then on a plain object with no skin. Settings are written before the object
// that depends on them is placed, and a Ref rather than a raw pointer tells whether a placeholder
// outlived the frame. The glide and the path are timed against their own durations, the path
// through the lines it logs.
class SceneComponents : public world_test::WorldTest {
 protected:
  // A corgi (it carries a ModelSkin) with an authoring placeholder placed off its origin.
  engine::Ref<engine::SceneObject> DogWithPlaceholder(bool hideOnPlay) {
    Json dog = {{"name", "Authored"}, {"template", "Dogs/Corgi"}};
    dog["children"] = Json::array({{{"name", "Placeholder"}, {"position", {1, 2, 3}},
                                    {"components", Json::array({{{"type", "Placeholder"}, {"fields", {{"hideOnPlay", hideOnPlay}}}}})}}});
    engine::SceneObject* placed = Place(dog);
    EXPECT_NE(placed, nullptr);
    engine::SceneObject* placeholder = nullptr;
    for (const auto& child : placed->Children())
      if (child->Name() == "Placeholder") placeholder = child.get();
    // Held before the frame that may destroy it: a raw pointer would dangle.
    engine::Ref<engine::SceneObject> held(placeholder);
    // One frame gives the placeholder its chance to go, so the Ref handed back is empty if it went
    // and set if it stayed.
    StepFrames(1);
    return held;
  }
};

TEST_F(SceneComponents, APlaceholderUnderASkinGoesUnlessKeptOnPurpose) {
  // One mix of the four keeps the placeholder: hideOnPlay off and usePlaceholders on. Either
  // condition failing is enough to remove it.
  const struct {
    bool hideOnPlay, usePlaceholders, stays;
  } cases[] = {{true, false, false}, {true, true, false}, {false, false, false}, {false, true, true}};
  for (const auto& c : cases) {
    settings->usePlaceholders = c.usePlaceholders;
    engine::Ref<engine::SceneObject> placeholder = DogWithPlaceholder(c.hideOnPlay);
    EXPECT_EQ(static_cast<bool>(placeholder), c.stays) << "hideOnPlay " << c.hideOnPlay << ", usePlaceholders " << c.usePlaceholders;
    // The kept placeholder was authored at (1, 2, 3), so a local position of zero shows that it
    // was moved to its parent's origin.
    if (placeholder) {
      EXPECT_EQ(placeholder->transform().LocalPosition(), Vec3{}) << "it sits where the skin would";
    }
  }
  // Without a skin above it, a placeholder stays whatever the settings say.
  settings->usePlaceholders = false;
  engine::SceneObject* plain = Place({{"name", "Plain"}, {"position", {4, 0, 4}},
                                      {"components", Json::array({{{"type", "Placeholder"}}})}});
  engine::Ref<engine::SceneObject> kept(plain);
  StepFrames(1);
  EXPECT_TRUE(kept);
}

TEST_F(SceneComponents, ASpawnPointMovesToTheWalkersStart) {
  settings->playerSpawnPoint = {1.5f, 0, -2};
  engine::SceneObject* point = Place({{"name", "Spawn"}, {"position", {9, 9, 9}}, {"components", Json::array({{{"type", "SpawnPoint"}}})}});
  // No frame is stepped first, so the move from (9, 9, 9) has to happen while the object is being
  // placed.
  EXPECT_EQ(point->transform().Position(), (Vec3{1.5f, 0, -2}));
}

TEST_F(SceneComponents, AGlideArrivesAfterItsDurationAndAGlideToHereStaysHere) {
  engine::SceneObject* camera = Place({{"name", "YardCamera"}, {"position", {0, 10, 20}},
                                       {"components", Json::array({{{"type", "SmoothMoveTo"}, {"fields", {{"_ease", "OutCubic"}}}}})}});
  auto* glide = camera->GetComponent<SmoothMoveTo>();
  glide->Transition({0, 10, 0}, 4);
  StepSeconds(2);
  // Half the time of a cubic ease out leaves 0.5 cubed, or 0.125, of the way: 20 * 0.125 puts z
  // near 2.5, between the two limits.
  EXPECT_LT(camera->transform().Position().z, 5) << "an ease out covers most of the way early";
  EXPECT_GT(camera->transform().Position().z, 0);
  // This brings the total to 4.1 s, just past the glide's 4 s. The exact comparison that follows
  // needs the glide to end on its target itself, not merely close to it.
  StepSeconds(2.1f);
  EXPECT_EQ(camera->transform().Position(), (Vec3{0, 10, 0}));
  // Zero is the edge case: progress taken as elapsed time over duration would be 0 / 0, and a NaN
  // position equals nothing.
  for (float duration : {0.0f, 0.5f, 3.0f}) {
    glide->Transition(camera->transform().Position(), duration);
    StepSeconds(duration / 2);
    EXPECT_EQ(camera->transform().Position(), (Vec3{0, 10, 0})) << duration;
    StepSeconds(duration / 2 + 0.1f);
    EXPECT_EQ(camera->transform().Position(), (Vec3{0, 10, 0})) << duration;
  }
}

TEST_F(SceneComponents, PathOptionsLogsEachWaypointAsTheObjectReachesIt) {
  Json path = {{"name", "Watched"}, {"position", {0, 0, 0}}};
  // autoPlay is off, so the follower does not set off by itself; the walk checked below depends on
  // the PathOptions beside it.
  path["components"] = Json::array(
      {{{"type", "PathFollower"}, {"fields", {{"waypoints", {{2, 0, 0}, {2, 0, 2}}}, {"duration", 2}, {"pathType", "Linear"},
                                              {"pathMode", "Open"}, {"loops", 1}, {"autoPlay", false}}}},
       {{"type", "PathOptions"}}});
  engine::SceneObject* watched = Place(path);
  ASSERT_NE(watched, nullptr);
  log->Clear();
  StepSeconds(2.2f);
  std::vector<std::string> points;
  for (const std::string& line : log->Messages(engine::LogLevel::Info))
    if (line.rfind("Point ", 0) == 0) points.push_back(line);
  // Two waypoints give three lines because the start at the origin counts as Point 0. The 2.2 s
  // stepped leave 0.2 s beyond the path's duration for the last one.
  EXPECT_EQ(points, (std::vector<std::string>{"Point 0", "Point 1", "Point 2"}));
  EXPECT_EQ(watched->transform().Position(), (Vec3{2, 0, 2})) << "it walked the follower's path";
}

}  // namespace
