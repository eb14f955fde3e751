// Every shipped level as the real generator builds it from its number, 0 to 999, checked for
// whether it can be won, from its content alone:
// - its home zone is there, beyond the last road;
// - it asks for at least one dog and leaves dogs to spare for losses on the way: one, or one for
//   each road harder than the easiest kind;
// - every dog stands on the course's floor where the walker can pick it up, with nothing solid on
//   its spot;
// - every road lets the walker over with the chain it must carry there (the dogs asked for, less
//   those still waiting beyond the road's middle) at walking pace, after a wait a patient player
//   accepts. The wait comes from a long run of each lane's own traffic (its intervals, speed and
//   cars) against the time the walker and its chain spend on that lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/rules/level_generator.hpp"
#include "game/rules/level_section.hpp"
#include "game/world/moving_spawner.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

// How far from the course's middle a dog may wait: clear of the side walls anywhere on the screen,
// so that they never shove it (one shoved outwards behind the walker is out of its reach). On the
// reference screen the walls stand 3.43 from the middle at the bottom edge, and a dog reaches
// 0.45 from its centre.
constexpr float kDogReach = 3.0f;
// Half a dog's length: the most any member of the chain sticks out, kept clear of the cars.
constexpr float kClearance = 0.45f;
// A walking chain stretches beyond the gap its dogs keep: the breadcrumbs trail half a unit.
constexpr float kTrail = 0.5f;
// What a patient player waits at a kerb, on average and in the worst of twenty crossings.
constexpr float kMeanWaitAtMost = 20;
constexpr float kLongWaitAtMost = 60;
// The sanitizer build runs some ten times slower; it looks at every seventh level, which still
// takes each level template many times over.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevelStep = 7;
#else
constexpr int kLevelStep = 1;
#endif

// One lane of a road as its spawner makes it: where it lies across the course, how often and how
// fast cars come, and their sizes (length along the lane, width across it).
struct Lane {
  float z = 0;
  float minTime = 0, maxTime = 0, speed = 0;
  std::vector<std::pair<float, float>> cars;
};

std::vector<Lane> LanesOf(const LevelSection& road) {
  std::vector<Lane> lanes;
  const engine::TypeInfo* info = engine::TypeRegistry::Of<MovingSpawner>();
  const engine::FieldInfo* prefabs = info->FindField("_prefabs");
  for (MovingSpawner* spawner : road.sceneObject().GetComponentsInChildren<MovingSpawner>()) {
    Lane lane;
    lane.z = spawner->transform().Position().z - road.transform().Position().z;
    lane.minTime = spawner->MinTime();
    lane.maxTime = spawner->MaxTime();
    lane.speed = spawner->Speed();
    const auto& list = *static_cast<const std::vector<engine::Ref<ObstacleMover>>*>(
        prefabs->address(info->FromObject(spawner)));
    for (const auto& car : list) {
      const auto* box = car->GetComponent<engine::BoxCollider>();
      const engine::Vec3 scale = car->transform().LocalScale();
      lane.cars.emplace_back(box->size.z * scale.z, box->size.x * scale.x);
    }
    lanes.push_back(lane);
  }
  return lanes;
}

struct Wait {
  float mean = 0;
  float longest = 0;  // the 95th percentile
};

// The wait at the near kerb before a crossing that no car touches, for a walker at `speed` with a
// chain `chain` long behind it: start times that would meet a car are ruled out lane by lane over
// a long run of traffic, and the wait is measured from many moments of arrival.
Wait CrossingWait(const std::vector<Lane>& lanes, float chain, float speed) {
  constexpr float kRun = 20000;
  engine::RandomGenerator random(17);
  std::vector<std::pair<float, float>> ruledOut;
  for (const Lane& lane : lanes) {
    float width = 0;
    for (const auto& car : lane.cars) width = std::max(width, car.second);
    // From the walker's front entering the lane to the last dog leaving it.
    const float on = (lane.z - width / 2 - kClearance) / speed;
    const float off = (lane.z + width / 2 + kClearance + chain) / speed;
    for (float t = random.Range(0.0f, lane.maxTime); t < kRun; t += random.Range(lane.minTime, lane.maxTime)) {
      const auto& car = lane.cars[static_cast<size_t>(random.Range(0, static_cast<int32_t>(lane.cars.size())))];
      const float passing = (car.first / 2 + kClearance) / lane.speed;
      ruledOut.emplace_back(t - passing - off, t + passing - on);
    }
  }
  std::sort(ruledOut.begin(), ruledOut.end());
  std::vector<std::pair<float, float>> merged;
  for (const auto& r : ruledOut)
    if (!merged.empty() && r.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  std::vector<float> waits;
  for (int i = 0; i < 8000; ++i) {
    const float arrival = random.Range(100.0f, kRun - 100);
    auto next = std::upper_bound(merged.begin(), merged.end(), std::make_pair(arrival, kRun));
    float wait = 0;
    if (next != merged.begin() && std::prev(next)->second > arrival) wait = std::prev(next)->second - arrival;
    waits.push_back(wait);
  }
  std::sort(waits.begin(), waits.end());
  Wait w;
  for (float x : waits) w.mean += x / static_cast<float>(waits.size());
  w.longest = waits[waits.size() * 95 / 100];
  return w;
}

class ShippedLevels : public testing_support::GameSceneTest {};

TEST_F(ShippedLevels, EveryLevelCanBeWonByACarefulWalker) {
  const GameSettings* settings = GameData::Settings();
  const engine::Vec2Int range = settings->goalSaveDogsRange;
  ASSERT_LT(range.x, range.y);
  const float dogPitch = settings->dogConfig.distanceToParent + kTrail;
  engine::SceneObject* walkerTemplate = engine->Content().LoadTemplate("Player/Walker");
  ASSERT_NE(walkerTemplate, nullptr);
  const engine::TypeInfo* walkerInfo = engine::TypeRegistry::Of<PlayerController>();
  const float walkingSpeed = *static_cast<const float*>(walkerInfo->FindField("_speed")->address(
      walkerInfo->FromObject(walkerTemplate->GetComponent<PlayerController>())));
  ASSERT_GT(walkingSpeed, 0);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
  const engine::Layers& layers = engine->GetLayers();
  const engine::LayerMask solid = physics.Matrix().MaskFor(layers.NameToLayer("Player")) &
                                  ~layers.GetMask({"Ground", "Dog", "Obstacle", "Pickup", "Player"});

  std::map<std::pair<std::string, int>, Wait> waits;  // by road and chain
  struct Course {
    int dogs = 0, asked = 0, chain = 0;
    float wait = 0;
  };
  std::map<std::string, Course> courses;  // the hardest of each level template, by its name
  int loaded = 0;
  const auto count = loader->OnLevelLoaded.Add([&] { ++loaded; });
  for (int level = 0; level < 1000; level += kLevelStep) {
    SCOPED_TRACE("level " + std::to_string(level));
    progression->SetCurrentLevel(level);
    loader->Load(level);
    const int before = loaded;
    for (int f = 0; f < 200 && loaded == before; ++f) StepFrames(1);
    ASSERT_EQ(loaded, before + 1) << "loaded";
    engine::SceneObject* zoneObject = engine->FindWithTag("GoalZone");
    ASSERT_NE(zoneObject, nullptr);
    auto* zone = zoneObject->GetComponent<GoalZone>();
    ASSERT_NE(zone, nullptr);
    auto* generator = engine->FindObjectsOfType<LevelGenerator>().at(0);
    std::string templateName = game->GetLevelRoot()->sceneObject().Name();
    Course& course = courses[templateName.substr(0, templateName.find('('))];

    std::vector<const Dog*> dogs;
    for (Dog* dog : engine->FindObjectsOfType<Dog>())
      if (dog->Enabled()) dogs.push_back(dog);
    for (const Dog* dog : dogs) {
      const engine::Vec3 at = dog->transform().Position();
      EXPECT_LE(std::abs(at.x), kDogReach) << dog->sceneObject().Name() << " at z " << at.z << " is out of reach";
      engine::RaycastHit ground;
      EXPECT_TRUE(physics.Raycast({{at.x, 5, at.z}, {0, -1, 0}}, ground, 10, layers.GetMask({"Ground"})))
          << dog->sceneObject().Name() << " at z " << at.z << " stands on no floor";
      engine::Collider* blocking[1];
      EXPECT_EQ(physics.OverlapSphere({at.x, 0.85f, at.z}, 0.3f, blocking, solid, engine::QueryTriggers::Ignore), 0)
          << dog->sceneObject().Name() << " at z " << at.z << " stands in something solid";
    }

    std::vector<const LevelSection*> roads;
    for (const LevelSection* section : generator->PlacedSections())
      if (!section->sceneObject().GetComponentsInChildren<MovingSpawner>().empty()) roads.push_back(section);
    int hardRoads = 0;
    for (const LevelSection* road : roads) {
      hardRoads += road->Difficulty() > 0;
      EXPECT_GT(zoneObject->transform().Position().z, road->transform().Position().z + road->Size())
          << "home lies beyond every road";
    }

    const int spare = std::max(1, hardRoads);
    int askedMost = 0;
    for (int p : {range.x, range.y - 1}) {
      const float share = static_cast<float>(p) / 100.0f * static_cast<float>(dogs.size());
      const int asked = static_cast<int>(std::nearbyint(share));
      EXPECT_GE(asked, 1) << p << " %";
      EXPECT_LE(asked + spare, static_cast<int>(dogs.size())) << p << " % of " << dogs.size() << " dogs";
      askedMost = std::max(askedMost, asked);
    }
    course.dogs = std::max(course.dogs, static_cast<int>(dogs.size()));
    course.asked = std::max(course.asked, askedMost);
    EXPECT_GE(zone->MinimumDogsToWin(), 1);
    EXPECT_LE(zone->MinimumDogsToWin(), askedMost);

    for (const LevelSection* road : roads) {
      const float middle = road->transform().Position().z;
      int beyond = 0;
      for (const Dog* dog : dogs) beyond += dog->transform().Position().z > middle;
      const int chain = std::max(0, askedMost - beyond);
      std::string name = road->sceneObject().Name();
      name = name.substr(0, name.find('('));  // the copy's "(Clone)"
      const std::pair<std::string, int> key{name, chain};
      if (!waits.count(key))
        waits[key] = CrossingWait(LanesOf(*road), static_cast<float>(chain) * dogPitch, walkingSpeed);
      const Wait& w = waits[key];
      course.chain = std::max(course.chain, chain);
      course.wait = std::max(course.wait, w.mean);
      EXPECT_LE(w.mean, kMeanWaitAtMost) << key.first << " with " << chain << " dogs";
      EXPECT_LE(w.longest, kLongWaitAtMost) << key.first << " with " << chain << " dogs";
    }
  }
  loader->OnLevelLoaded.Remove(count);
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
  // The figures, for the record (--gtest_output=xml lists them).
  for (const auto& [key, w] : waits) {
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.1f s on average, %.0f s at worst", w.mean, w.longest);
    RecordProperty(key.first + "_" + std::to_string(key.second) + "_dogs", figures);
  }
  for (const auto& [name, c] : courses) {
    char figures[128];
    std::snprintf(figures, sizeof figures, "up to %d dogs, %d asked, %d carried over a road, %.1f s waited there",
                  c.dogs, c.asked, c.chain, c.wait);
    RecordProperty(name, figures);
  }
}

}  // namespace
