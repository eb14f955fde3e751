// Thirty dogs follow the walker over a scripted minute with turns, replayed through the real
// input module as the game's --input scripts are: the chain must keep every dog, none may sink
// into the floor or tip over, and neighbours stay between 0.3 and 8 units apart.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_script.hpp"
#include "tests/game/game_world_fixture.hpp"

using game_world::GameWorldTest;

namespace {

constexpr int kDogs = 30;
constexpr float kMinGap = 0.3f;
constexpr float kMaxGap = 8;

// Up the course, diagonal turns both ways, square turns, a stop at the end.
const char* kScript = R"(# a minute on the course
{"time": 0.5, "key": "UpArrow", "down": true}
{"time": 8, "key": "RightArrow", "down": true}
{"time": 11, "key": "RightArrow", "down": false}
{"time": 16, "key": "LeftArrow", "down": true}
{"time": 22, "key": "LeftArrow", "down": false}
{"time": 26, "key": "UpArrow", "down": false}
{"time": 26, "key": "RightArrow", "down": true}
{"time": 30, "key": "RightArrow", "down": false}
{"time": 30, "key": "UpArrow", "down": true}
{"time": 36, "key": "LeftArrow", "down": true}
{"time": 40, "key": "UpArrow", "down": false}
{"time": 43, "key": "UpArrow", "down": true}
{"time": 43, "key": "LeftArrow", "down": false}
{"time": 47, "key": "RightArrow", "down": true}
{"time": 48.5, "key": "RightArrow", "down": false}
{"time": 50, "key": "LeftArrow", "down": true}
{"time": 51.5, "key": "LeftArrow", "down": false}
{"time": 57, "key": "UpArrow", "down": false}
)";

class ChainWalkTest : public GameWorldTest {};

TEST_F(ChainWalkTest, ThirtyDogsFollowAMinuteOfTurnsWithoutDriftingTippingOrSinking) {
  // The camera stays where it is, so its side walls would stop the walker; the walk is about the
  // chain, on an open floor.
  for (const char* wall : {"Plane 0", "Plane 1"})
    if (engine::SceneObject* o = engine->FindObject(wall)) engine->DestroyImmediate(o);
  SpawnWalker();
  std::vector<Dog*> dogs;
  for (int i = kDogs; i >= 1; --i) dogs.push_back(SpawnDog({0, 0, -1.5f * static_cast<float>(i)}));
  StepFrames(1);
  for (Dog* dog : dogs) Chain(dog);
  ASSERT_EQ(walker->DogsCount(), kDogs);

  std::vector<engine::InputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::InputScript::Parse(kScript, "chain walk", events, error)) << error;
  input->AddScript(events);

  const int frames = static_cast<int>(60.0f / frameTime);
  float closest = 1e9f, farthest = 0;
  float lowest = 1e9f, leastUpright = 1;
  float travelled = 0;
  engine::Vec3 last = walker->transform().Position();
  for (int frame = 0; frame < frames; ++frame) {
    StepFrames(1);
    ASSERT_EQ(walker->DogsCount(), kDogs) << "frame " << frame;
    const auto& links = walker->FollowPoints();
    for (size_t i = 1; i < links.size(); ++i) {
      const engine::Transform& t = links[i]->transform();
      const float gap = engine::Distance(links[i - 1]->transform().Position(), t.Position());
      closest = std::min(closest, gap);
      farthest = std::max(farthest, gap);
      lowest = std::min(lowest, t.Position().y);
      leastUpright = std::min(leastUpright, t.Up().y);
      ASSERT_GE(gap, kMinGap) << "link " << i << " frame " << frame;
      ASSERT_LE(gap, kMaxGap) << "link " << i << " frame " << frame;
      ASSERT_GT(t.Position().y, -0.05f) << "link " << i << " frame " << frame;
      ASSERT_GT(t.Up().y, 0.99f) << "link " << i << " frame " << frame;
    }
    travelled += engine::Distance(last, walker->transform().Position());
    last = walker->transform().Position();
  }
  ExpectChainLinked();
  EXPECT_GT(travelled, 200.0f);  // the script really walked the course
  RecordProperty("closest", std::to_string(closest));
  RecordProperty("farthest", std::to_string(farthest));
  RecordProperty("lowest", std::to_string(lowest));
  RecordProperty("leastUpright", std::to_string(leastUpright));
}

}  // namespace

namespace {

// Turning round walks the walker back through its own chain: dogs pass the walker and each other
// instead of jamming, so nobody falls eight units behind and leaves.
TEST_F(ChainWalkTest, AChainSurvivesTheWalkerTurningRoundThroughIt) {
  for (const char* wall : {"Plane 0", "Plane 1"})
    if (engine::SceneObject* o = engine->FindObject(wall)) engine->DestroyImmediate(o);
  SpawnWalker();
  std::vector<Dog*> dogs;
  for (int i = 8; i >= 1; --i) dogs.push_back(SpawnDog({0, 0, -1.5f * static_cast<float>(i)}));
  StepFrames(1);
  for (Dog* dog : dogs) Chain(dog);
  std::vector<engine::InputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::InputScript::Parse(R"({"time": 0.2, "key": "UpArrow", "down": true}
{"time": 4, "key": "UpArrow", "down": false}
{"time": 4.1, "key": "DownArrow", "down": true}
{"time": 9, "key": "DownArrow", "down": false}
)",
                                         "turn", events, error))
      << error;
  input->AddScript(events);
  StepFrames(static_cast<int>(12 / frameTime));
  EXPECT_EQ(walker->DogsCount(), 8);
  EXPECT_EQ(counter->removed, 0);
  ExpectChainLinked();
  EXPECT_LT(walker->transform().Position().z, 0.0f);  // it really came back
}

}  // namespace
