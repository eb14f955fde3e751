// The shipped roads' traffic against a careful walker: one who waits at the kerb until no car it
// can see will cross the zebra while the walker or its three dogs are on it, then walks straight
// over. It is the traffic's balance: easy roads always let it through, hard ones mostly.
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
  static constexpr float kSight = 20;        // how far along the road the walker watches cars
  static constexpr float kChainLength = 7;   // walker to the last of three dogs, and some room
  static constexpr int kDogs = 3;
  static constexpr int kTrials = 6;          // copies of the road, side by side, crossed at once

  struct Trial {
    engine::SceneObject* road = nullptr;
    PlayerController* walker = nullptr;
    std::vector<Dog*> dogs;
    float from = 0;     // the walker's z at the kerb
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
      const float leave = (z + halfWidth + 0.5f + kChainLength - trial.from) / speed;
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

  // Crosses kTrials copies of the road after `warmUp` seconds of their traffic; how many kept
  // every dog, and the mean wait at the kerb.
  std::pair<int, float> Cross(const std::string& path, float warmUp) {
    std::vector<Trial> trials(kTrials);
    for (int k = 0; k < kTrials; ++k) trials[k].road = Make(path, {100.0f * static_cast<float>(k), 0, 0});
    const float half = trials[0].road->GetComponent<LevelSection>()->Size();
    for (Trial& t : trials)
      for (Dog* waiting : t.road->GetComponentsInChildren<Dog>()) engine->DestroyImmediate(&waiting->sceneObject());
    StepSeconds(warmUp);
    for (Trial& t : trials) {
      const float x = t.road->transform().Position().x;
      t.walker = SpawnWalker({x, 0, -half + 1});
      for (int i = 0; i < kDogs; ++i) t.dogs.push_back(SpawnDog({x, 0, -half - 1 - 1.5f * static_cast<float>(i)}));
    }
    StepFrames(1);
    // The walkers are steered here, each on its own, not by the keyboard they would all share.
    Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()->Send(LevelSuccessEvent{});
    for (Trial& t : trials) {
      walker = t.walker;
      for (Dog* dog : t.dogs) Chain(dog);
    }
    StepSeconds(1.5f);
    for (Trial& t : trials) t.from = t.walker->transform().Position().z;
    for (int frame = 0; frame < 60 * 45; ++frame) {
      bool allOver = true;
      for (Trial& t : trials) {
        if (t.phase == Trial::Phase::Waiting) {
          if (Clear(t) || t.waited > 30) t.phase = Trial::Phase::Crossing;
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
    int clean = 0;
    float waited = 0;
    for (Trial& t : trials) {
      int kept = 0;
      for (const Dog* dog : t.dogs) kept += dog->State() == Dog::DogState::Following;
      clean += kept == kDogs;
      waited += t.waited;
      engine->DestroyImmediate(&t.walker->sceneObject());
      for (Dog* dog : t.dogs) engine->DestroyImmediate(&dog->sceneObject());
      engine->DestroyImmediate(t.road);
    }
    walker = nullptr;
    StepFrames(2);
    return {clean, waited / kTrials};
  }
};

TEST_F(RoadCrossing, ACarefulWalkerTakesItsDogsOverEveryRoad) {
  // The copies lie side by side along x, beyond the fixture's floor; their own floors carry them.
  engine::SceneObject* ground = engine->CreateObject("WideFloor");
  ground->SetLayer(engine->GetLayers().NameToLayer("Ground"));
  ground->transform().SetLocalScale({2000, 1, 200});
  ground->AddComponent<engine::PlaneCollider>();
  const struct {
    const char* road;
    int cleanAtLeast;  // of kTrials crossings
  } cases[] = {{"Lane", 6},       {"TwoLanes", 6}, {"TwoLanesWide", 6}, {"CycleLane", 5}, {"Refuge", 5},
               {"ThreeLanes", 5}, {"Avenue", 3},   {"Boulevard", 3},    {"CycleThree", 3}};
  engine::Random::InitState(11);
  for (const auto& c : cases) {
    const auto [clean, waited] = Cross(std::string("Sections/Road/") + c.road, 8);
    EXPECT_GE(clean, c.cleanAtLeast) << c.road;
    // The figures, for the record (--gtest_output=xml lists them).
    char figures[64];
    std::snprintf(figures, sizeof figures, "%d of %d clean, %.1f s waited", clean, kTrials, waited);
    RecordProperty(c.road, figures);
    EXPECT_LT(waited, 12) << c.road << ": gaps come often enough";
  }
}

}  // namespace
