// The shipped roads' traffic against a careful walker: one who waits at the kerb until no car it
// can see will cross its path while the walker or its dogs are on it, then walks straight over.
// It is the traffic's balance: three dogs go over every road, and each road also takes the longest
// chain a shipped level asks to carry over a road of its kind (the shipped levels' test works
// those out); on the widest roads that costs about a dog a crossing, to cars that set out after
// the walker did, which the levels' spare dogs allow for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/random.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/rules/level_section.hpp"
#include "game/world/moving_spawner.hpp"
#include "game/world/obstacle_mover.hpp"
#include "tests/game/world/world_fixture.hpp"

namespace {

class RoadCrossing : public world_test::WorldTest {
 protected:
  static constexpr float kSight = 30;        // the walker watches every car already on the road
  static constexpr float kDogPitch = 2;      // how far a walking chain stretches per dog
  static constexpr float kGiveUp = 60;       // seconds at the kerb before it walks anyway

  struct Trial {
    engine::SceneObject* road = nullptr;
    PlayerController* walker = nullptr;
    std::vector<Dog*> dogs;
    float from = 0;     // the walker's z at the kerb
    float chain = 0;    // walker to its last dog, and some room
    float waited = 0;
    enum class Phase { Waiting, Crossing, Over } phase = Phase::Waiting;
  };

  // Whether a crossing started now keeps clear of every car in sight, as far as it can tell.
  static bool Clear(const Trial& trial) {
    constexpr float speed = 5;  // the walker's authored pace
    const float x0 = trial.road->transform().Position().x;
    for (const MovingSpawner* lane : trial.road->GetComponentsInChildren<MovingSpawner>()) {
      const float z = lane->transform().Position().z;
      const float halfWidth = lane->Name().rfind("Bikes", 0) == 0 ? 0.8f : 1.75f;
      const float enter = (z - halfWidth - 0.5f - trial.from) / speed;
      const float leave = (z + halfWidth + 0.5f + trial.chain - trial.from) / speed;
      for (const auto& child : lane->sceneObject().Children()) {
        const auto* car = child->GetComponent<ObstacleMover>();
        const float x = child->transform().Position().x - x0;
        if (!car || child->IsDestroyQueued() || std::abs(x) > kSight) continue;
        const float v = car->IsPaused() ? 0 : (car->direction == Moves::Direction::Right ? car->speed : -car->speed);
        const float half = child->GetComponent<engine::BoxCollider>()->size.z / 2 + 0.5f;
        for (float t = enter; t <= leave; t += 0.05f)
          if (std::abs(x + v * t) < half + 1.6f) return false;
      }
    }
    return true;
  }

  struct Result {
    int clean = 0;      // crossings that kept every dog
    int lost = 0;       // dogs lost over all crossings
    float waited = 0;   // mean wait at the kerb
  };

  // Crosses `copies` copies of the road, side by side, at once, with `dogs` dogs each after
  // `warmUp` seconds of their traffic.
  Result Cross(const std::string& path, int dogs, float warmUp, int copies) {
    std::vector<Trial> trials(static_cast<size_t>(copies));
    for (int k = 0; k < copies; ++k) trials[static_cast<size_t>(k)].road = Make(path, {100.0f * static_cast<float>(k), 0, 0});
    const float half = trials[0].road->GetComponent<LevelSection>()->Size();
    for (Trial& t : trials)
      for (Dog* waiting : t.road->GetComponentsInChildren<Dog>()) engine->DestroyImmediate(&waiting->sceneObject());
    StepSeconds(warmUp);
    for (Trial& t : trials) {
      const float x = t.road->transform().Position().x;
      t.walker = SpawnWalker({x, 0, -half + 1});
      for (int i = 0; i < dogs; ++i) t.dogs.push_back(SpawnDog({x, 0, -half - 1 - 1.5f * static_cast<float>(i)}));
      t.chain = kDogPitch * static_cast<float>(dogs) + 1;
    }
    StepFrames(1);
    // The walkers are steered here, each on its own, not by the keyboard they would all share.
    Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()->Send(LevelSuccessEvent{});
    for (Trial& t : trials) {
      walker = t.walker;
      // The farthest first: each joins at the head, so the nearest ends up right behind the walker.
      for (auto dog = t.dogs.rbegin(); dog != t.dogs.rend(); ++dog) Chain(*dog);
    }
    StepSeconds(1.5f);
    for (Trial& t : trials) t.from = t.walker->transform().Position().z;
    for (int frame = 0; frame < 60 * 90; ++frame) {
      bool allOver = true;
      for (Trial& t : trials) {
        if (t.phase == Trial::Phase::Waiting) {
          if (Clear(t) || t.waited > kGiveUp) t.phase = Trial::Phase::Crossing;
          t.waited += frameTime;
        }
        if (t.phase == Trial::Phase::Crossing) {
          bool over = t.walker->transform().Position().z > half;
          for (const Dog* dog : t.dogs)
            over = over && (dog->State() != Dog::DogState::Following || dog->transform().Position().z > half);
          if (over) t.phase = Trial::Phase::Over;
        }
        // It walks on until its last dog is off the road too.
        if (t.phase == Trial::Phase::Crossing)
          t.walker->Move({0, 0, 1});
        else
          t.walker->Idle();
        allOver = allOver && t.phase == Trial::Phase::Over;
      }
      if (allOver) break;
      StepFrames(1);
    }
    Result result;
    for (Trial& t : trials) {
      int kept = 0;
      for (const Dog* dog : t.dogs) kept += dog->State() == Dog::DogState::Following;
      result.clean += kept == dogs;
      result.lost += dogs - kept;
      result.waited += t.waited / static_cast<float>(copies);
      engine->DestroyImmediate(&t.walker->sceneObject());
      for (Dog* dog : t.dogs) engine->DestroyImmediate(&dog->sceneObject());
      engine->DestroyImmediate(t.road);
    }
    walker = nullptr;
    StepFrames(2);
    return result;
  }
};

TEST_F(RoadCrossing, ACarefulWalkerTakesItsDogsOverEveryRoad) {
  // The copies lie side by side along x, beyond the fixture's floor; their own floors carry them.
  engine::SceneObject* ground = engine->CreateObject("WideFloor");
  ground->SetLayer(engine->GetLayers().NameToLayer("Ground"));
  ground->transform().SetLocalScale({2000, 1, 200});
  ground->AddComponent<engine::PlaneCollider>();
  // The long chains lose a dog now and then by design, so a handful of crossings says little
  // about their rate. They cross 24 copies, and their limits sit two standard deviations from
  // Boulevard's own figures over seven random states (about 13 of 24 clean and 28 dogs lost,
  // spread 2 and 6): six copies held against those averages passed or failed by chance.
  const struct {
    const char* road;
    int dogs;
    int copies;
    int cleanAtLeast;  // of the crossings
    int lostAtMost;    // dogs, over all of them
  } cases[] = {
      {"Lane", 3, 6, 6, 0},       {"TwoLanes", 3, 6, 6, 0},   {"TwoLanesWide", 3, 6, 6, 0}, {"CycleLane", 3, 6, 5, 3},
      {"Refuge", 3, 6, 5, 3},     {"ThreeLanes", 3, 6, 5, 3}, {"Avenue", 3, 6, 5, 3},       {"Boulevard", 3, 6, 5, 3},
      {"CycleThree", 3, 6, 5, 3}, {"CycleLane", 4, 6, 5, 4},  {"Refuge", 4, 6, 5, 4},       {"ThreeLanes", 4, 6, 5, 4},
      {"Avenue", 7, 24, 9, 41},    {"Boulevard", 7, 24, 9, 41},  {"CycleThree", 7, 24, 9, 41},
  };
  engine::Random::InitState(11);
  for (const auto& c : cases) {
    const Result r = Cross(std::string("Sections/Road/") + c.road, c.dogs, 8, c.copies);
    const std::string name = std::string(c.road) + "_" + std::to_string(c.dogs) + "_dogs";
    EXPECT_GE(r.clean, c.cleanAtLeast) << name;
    EXPECT_LE(r.lost, c.lostAtMost) << name;
    // The figures, for the record (--gtest_output=xml lists them).
    char figures[96];
    std::snprintf(figures, sizeof figures, "%d of %d clean, %d of %d dogs lost, %.1f s waited", r.clean, c.copies,
                  r.lost, c.copies * c.dogs, r.waited);
    RecordProperty(name, figures);
    EXPECT_LT(r.waited, 25) << name << ": gaps come often enough";
  }
}

}  // namespace
