// Paths: their shape by length, the waypoint notifications of a path tween, and the authored
// path component read from content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "engine/tween/path_follower.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::LoopType;
using engine::Path;
using engine::PathMode;
using engine::PathType;
using engine::SceneObject;
using engine::Tweens;
using engine::Vec3;
using testing_support::EngineTest;

TEST(PathShape, LinearPathsAreWalkedByLengthAndClosedOnesComeBack) {
  Path open({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, PathType::Linear, PathMode::Open, 10);
  // The legs are 1 and 3 units long, so the middle point sits at 1 / 4 of the length. Half way is
  // 2 units: the first leg and 1 unit up the second.
  EXPECT_FLOAT_EQ(open.Length(), 4);
  ASSERT_EQ(open.Stops().size(), 3u);
  EXPECT_FLOAT_EQ(open.Stops()[1].fraction, 0.25f);
  EXPECT_TRUE(engine::ApproxEqual(open.PointAt(0.5f), {1, 1, 0}));
  EXPECT_EQ(open.PointAt(1), (Vec3{1, 3, 0}));
  // Fractions below 0 are held at the start.
  EXPECT_EQ(open.PointAt(-1), Vec3::Zero());

  Path closed({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, PathType::Linear, PathMode::Closed, 10);
  // Closing adds a leg from (2, 2, 0) back to the start, sqrt(8) long, to the two legs of 2.
  EXPECT_NEAR(closed.Length(), 4 + std::sqrt(8.0f), 1e-5f);
  ASSERT_EQ(closed.Stops().size(), 4u);
  // The return to the start is a stop of its own: it carries index 0 again, but at fraction 1.
  EXPECT_EQ(closed.Stops().back().point, 0);
  EXPECT_EQ(closed.Stops().back().fraction, 1.0f);
  EXPECT_EQ(closed.PointAt(1), Vec3::Zero());
}

TEST(PathShape, CurvedPathsPassThroughEveryPointAtAnEvenSpeed) {
  const std::vector<Vec3> points{{0, 0, 0}, {2, 0, 1}, {4, 0, -1}, {6, 0, 0}};
  Path curve(points, PathType::CatmullRom, PathMode::Open, 24);
  // A stop ties a point's index to its share of the length, so evaluating the path there must give
  // the authored point back.
  for (const Path::Stop& stop : curve.Stops())
    EXPECT_TRUE(engine::ApproxEqual(curve.PointAt(stop.fraction), points[stop.point], 1e-4f)) << stop.point;
  Path chord(points, PathType::Linear, PathMode::Open, 24);
  EXPECT_GT(curve.Length(), chord.Length()) << "the curve bends between its points";
  // Equal steps of the fraction cover equal lengths, within the error of the measuring pieces.
  const float step = curve.Length() / 100;
  for (int i = 0; i < 100; ++i)
    EXPECT_NEAR(Distance(curve.PointAt(i / 100.0f), curve.PointAt((i + 1) / 100.0f)), step, step * 0.05f) << i;
}

class PathTweens : public EngineTest {};

// Index 0 is where the object stands when the tween starts, and the three waypoints are 1 to 3.
TEST_F(PathTweens, ReportWaypointIndicesInTheOrderTheyAreReached) {
  struct Case {
    const char* name;
    PathMode mode;
    int loops;
    LoopType loopType;
    std::vector<int> indices;
    Vec3 end;
  };
  // A point where two loops meet without a jump is reported once: 3 at the yoyo's turn, 0 between
  // the closed rounds. An open restart jumps back, so 0 follows 3 as a new report.
  const Case cases[] = {
      {"open, once", PathMode::Open, 1, LoopType::Restart, {0, 1, 2, 3}, {2, 0, 1}},
      {"open, restarted", PathMode::Open, 2, LoopType::Restart, {0, 1, 2, 3, 0, 1, 2, 3}, {2, 0, 1}},
      {"open, yoyo", PathMode::Open, 2, LoopType::Yoyo, {0, 1, 2, 3, 2, 1, 0}, {0, 0, 0}},
      {"closed, twice", PathMode::Closed, 2, LoopType::Restart, {0, 1, 2, 3, 0, 1, 2, 3, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = MakeObject("Walker");
    std::vector<int> seen;
    bool done = false;
    // One loop of 0.3 s is 18 frames. The callbacks hold references to locals of this pass, so the
    // tween has to finish before the pass ends.
    Tweens::FollowPath(o->transform(), {{1, 0, 0}, {1, 0, 1}, {2, 0, 1}}, 0.3f, PathType::Linear, c.mode)
        .OnWaypointChange([&](int i) { seen.push_back(i); })
        .SetLoops(c.loops, c.loopType)
        .OnComplete([&] { done = true; });
    // The longest case needs 36 frames; the 55 stepped here would also expose reports that come
    // after the end.
    StepFrames(3 * 18 + 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, c.indices);
    EXPECT_TRUE(engine::ApproxEqual(o->transform().Position(), c.end, 1e-4f));
  }
}

TEST_F(PathTweens, TheAuthoredPathMovesInItsParentsSpaceAndPausesAndPlays) {
  auto root = engine->Content().ReadObject(engine::Json::parse(R"({
    "name": "Section", "position": [0, 0, 100],
    "children": [{"name": "Car", "position": [0, 0, 5], "components": [{"type": "PathFollower", "fields": {
      "waypoints": [[4, 0, 5]], "duration": 1, "pathType": "CatmullRom", "ease": "Linear",
      "loops": 1, "orientToPath": true}}]}]
  })"),
                                                  "test");
  ASSERT_NE(root, nullptr);
  SceneObject* section = engine->Instantiate(*root);
  SceneObject* car = section->Children()[0].get();
  auto* path = car->GetComponent<engine::PathFollower>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->pathType, PathType::CatmullRom);

  StepFrames(30);
  // Half of the one second is played: local x goes from 0 to 2, and the section's offset of 100
  // adds to the car's local z of 5. Waypoints read as world positions would not end up at 105.
  EXPECT_TRUE(engine::ApproxEqual(car->transform().Position(), {2, 0, 105}, 1e-3f));
  EXPECT_TRUE(engine::ApproxEqual(car->transform().Forward(), {1, 0, 0}, 1e-3f)) << "faces along the path";
  path->Pause();
  EXPECT_FALSE(path->IsPlaying());
  // Without the pause these 30 frames would finish the path.
  StepFrames(30);
  EXPECT_TRUE(engine::ApproxEqual(car->transform().Position(), {2, 0, 105}, 1e-3f));
  path->Play();
  // The paused frames do not count, so 30 + 30 played frames make up the full second.
  StepFrames(30);
  EXPECT_EQ(car->transform().LocalPosition(), (Vec3{4, 0, 5}));
  EXPECT_EQ(path->CurrentTween(), nullptr) << "a path of one loop ends";
}
