// A run whose frames nobody sees (headless) skips the work that only changes how things look:
// it must play exactly as a shown run, bit for bit, while the dogs' poses stay at rest.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/procedural_pose.hpp"
#include "engine/input/input_script.hpp"
#include "tests/game/game_world_fixture.hpp"

using game_world::GameWorldTest;

namespace {

const char* kScript = R"(
{"time": 0.2, "key": "UpArrow", "down": true}
{"time": 4, "key": "RightArrow", "down": true}
{"time": 5, "key": "RightArrow", "down": false}
{"time": 7, "key": "LeftArrow", "down": true}
{"time": 8.5, "key": "LeftArrow", "down": false}
)";

struct Outcome {
  std::vector<float> poses;  // walker and dogs: world position and rotation, every 30 frames
  int chained = 0;
  bool legsMoved = false;
};

class UnshownRunTest : public GameWorldTest {
 protected:
  engine::EngineOptions Options() override {
    engine::EngineOptions o;
    o.presents = presents;
    return o;
  }

  // Three dogs on the chain, three free ones up the walk to be picked up, ten seconds of input.
  Outcome Walk() {
    Outcome out;
    SpawnWalker();
    std::vector<Dog*> dogs;
    for (int i = 3; i >= 1; --i) dogs.push_back(SpawnDog({0, 0, -1.5f * static_cast<float>(i)}));
    for (engine::Vec3 at : {engine::Vec3{0, 0, 6}, engine::Vec3{1.5f, 0, 12}, engine::Vec3{-1, 0, 18}})
      dogs.push_back(SpawnDog(at));
    StepFrames(1);
    for (size_t i = 0; i < 3; ++i) Chain(dogs[i]);
    std::vector<engine::InputEvent> events;
    std::string error;
    EXPECT_TRUE(engine::InputScript::Parse(kScript, "walk", events, error)) << error;
    input->AddScript(events);
    auto* pose = dogs[0]->GetComponentInChildren<engine::ProceduralPose>();
    EXPECT_NE(pose, nullptr);
    const engine::Quat legRest = pose->legs[0]->transform().LocalRotation();
    for (int frame = 1; frame <= 600; ++frame) {
      StepFrames(1);
      if (pose->legs[0]->transform().LocalRotation() != legRest) out.legsMoved = true;
      if (frame % 30 != 0) continue;
      std::vector<engine::Transform*> movers{&walker->transform()};
      for (Dog* d : dogs) movers.push_back(&d->transform());
      for (engine::Transform* t : movers) {
        const engine::Vec3 p = t->Position();
        const engine::Quat q = t->Rotation();
        out.poses.insert(out.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
      }
    }
    out.chained = walker->DogsCount();
    return out;
  }

  bool presents = true;
};

TEST_F(UnshownRunTest, PlaysAsAShownRunWithThePosesLeftAtRest) {
  const Outcome shown = Walk();
  TearDown();
  presents = false;
  SetUp();
  const Outcome unshown = Walk();
  EXPECT_GT(shown.chained, 3) << "the walk picks dogs up";
  EXPECT_EQ(unshown.chained, shown.chained);
  EXPECT_EQ(unshown.poses, shown.poses) << "the same motion, bit for bit";
  EXPECT_TRUE(shown.legsMoved);
  EXPECT_FALSE(unshown.legsMoved) << "nobody sees the legs";
}

}  // namespace
