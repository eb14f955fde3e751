// Lane traffic on the real car templates: driving, the stopping cones, pausing and moving on
// after contacts, spawners held by their stopped cars, and the road sections' lanes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/scene_object.hpp"
#include "game/rules/level_section.hpp"
#include "game/world/moves.hpp"
#include "game/world/moving_spawner.hpp"
#include "game/world/obstacle.hpp"
#include "game/world/obstacle_mover.hpp"
#include "tests/game/world/world_fixture.hpp"

using engine::Json;
using engine::Vec3;
using Dir = Moves::Direction;

namespace {

class Traffic : public world_test::WorldTest {
 protected:
  ObstacleMover* Car(const Vec3& at, Dir direction, float speed, const std::string& path = "Cars/SmallCar") {
    engine::SceneObject* car = Make(path, at);
    if (!car) return nullptr;
    auto* mover = car->GetComponent<ObstacleMover>();
    mover->direction = direction;
    mover->speed = speed;
    return mover;
  }
  // A spawner object read from content JSON, as a section places one.
  MovingSpawner* Spawner(const Vec3& at, const Json& fields) {
    engine::SceneObject* spawner = Place({{"name", "Spawner"}, {"position", {at.x, at.y, at.z}},
                                          {"components", {{{"type", "MovingSpawner"}, {"fields", fields}}}}});
    return spawner ? spawner->GetComponent<MovingSpawner>() : nullptr;
  }
  // A car queued for destruction is still a child until it is really removed, so it is skipped
  // here to keep counts right. The order is that of the children, and the tests take the first
  // entry as the oldest car.
  static std::vector<ObstacleMover*> Cars(const MovingSpawner* spawner) {
    std::vector<ObstacleMover*> cars;
    for (const auto& child : spawner->sceneObject().Children())
      if (!child->IsDestroyQueued())
        if (auto* car = child->GetComponent<ObstacleMover>()) cars.push_back(car);
    return cars;
  }
  static float X(const ObstacleMover* car) { return car->transform().Position().x; }
  static bool Moving(const ObstacleMover* car) { return !car->IsPaused(); }
  // Height is left out, so a dog that jumps on the spot has not moved by this measure.
  static float Distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST(Moves, DirectionsAreUnitAxesAndRotationsLookAlongThem) {
  const struct {
    Dir direction;
    Vec3 vector;
  } cases[] = {{Dir::Up, {0, 1, 0}}, {Dir::Down, {0, -1, 0}}, {Dir::Left, {-1, 0, 0}}, {Dir::Right, {1, 0, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(Moves::GeVector(c.direction), c.vector) << static_cast<int>(c.direction);
    // Up and Down are the awkward cases: a look rotation normally takes the vertical as its up
    // vector, which here is parallel to the direction itself. The tolerance allows for rounding in
    // the rotation.
    EXPECT_TRUE(engine::ApproxEqual(Moves::GetRotation(c.direction) * Vec3::Forward(), c.vector, 1e-5f))
        << static_cast<int>(c.direction);
  }
  // A value outside the four directions gives the zero vector, which would leave a mover standing
  // still.
  EXPECT_EQ(Moves::GeVector(static_cast<Dir>(7)), Vec3{});
}

TEST_F(Traffic, ACarDrivesAlongItsDirectionAndIsGoneAfterTwelveSecondsOfDriving) {
  ObstacleMover* car = Car({0, 0, 0}, Dir::Right, 4);
  ASSERT_NE(car, nullptr);
  engine::Ref<ObstacleMover> ref(car);
  // One frame passes before the start is noted, so that starting up does not fall within the
  // measured second.
  StepFrames(1);
  const float x0 = X(car);
  StepSeconds(1);
  EXPECT_NEAR(X(car) - x0, 4, 0.01f) << "4 units along +x per second";
  EXPECT_TRUE(engine::ApproxEqual(car->transform().Forward(), {1, 0, 0}, 1e-4f)) << "it faces its way";
  EXPECT_EQ(car->transform().Position().z, 0);
  const float driven = car->DrivingTime();
  // About 1 s has been driven by now, so some 11 s should remain. Adding the car's own clock to
  // the measured wait makes the sum 12 however many frames came before.
  const float gone = StepUntil([&] { return !ref; }, 13);
  EXPECT_NEAR(driven + gone, 12, 2 * frameTime) << "gone once it has driven for more than 12 s";
}

TEST_F(Traffic, TimeStandingStillDoesNotCountTowardsTheTwelveSeconds) {
  ObstacleMover* car = Car({0, 0, 0}, Dir::Left, 2);
  engine::Ref<ObstacleMover> ref(car);
  // The car is 4 long, so its nose starts at x -2 and meets the walker at -3 within about half a
  // second.
  engine::SceneObject* walker = StandIn("Player", {-3, 0, 0});
  ASSERT_GT(StepUntil([&] { return car->IsPaused(); }, 2), 0) << "the walker ahead stops it";
  const float drivenBefore = car->DrivingTime();
  StepSeconds(5);
  EXPECT_FLOAT_EQ(car->DrivingTime(), drivenBefore) << "stopped time is not driving time";
  walker->transform().SetPosition({-3, 0, 20});
  // The full wait is the pause plus the unspent driving time: with a pause of 1 s and 0.5 s
  // already driven it would be 1 + 12 - 0.5 = 12.5 s. Had the 5 s stop counted as driving, the car
  // would be gone 5 s too soon.
  const float gone = StepUntil([&] { return !ref; }, 20);
  // It waits obstaclePauseOnTouch after the walker left, then drives the rest of its 12 s.
  EXPECT_NEAR(gone, settings->obstaclePauseOnTouch + 12 - drivenBefore, 3 * frameTime);
}

TEST_F(Traffic, ACarStopsOnlyForWhatStandsInItsCone) {
  // The car drives right from x = 0; it is 4 long and 1.8 wide. Walkers and dogs in front of it
  // stand within 28 degrees of its forward direction; those it brushes with its side do not.
  const struct {
    const char* what;
    const char* tag;
    Vec3 at;
    bool stops;
  } cases[] = {
      {"walker straight ahead", "Player", {3, 0, 0}, true},
      {"walker at the front corner", "Player", {3, 0, 1.05f}, true},
      {"walker beside the bonnet", "Player", {1.2f, 0, 1.19f}, false},
      {"walker beside the middle", "Player", {0, 0, 1.19f}, false},
      {"dog straight ahead", "Dog", {2.7f, 0, 0}, true},
      {"dog beside the middle", "Dog", {0, 0, 1.14f}, false},
  };
  // Seen from the car's centre at the start, the walker at the corner is atan(1.05 / 3), about 19
  // degrees, off its forward direction, and the one beside the bonnet atan(1.19 / 1.2), about 45.
  // They fall on either side of the 28 degrees.
  for (const auto& c : cases) {
    ObstacleMover* car = Car({0, 0, 0}, Dir::Right, 2);
    engine::SceneObject* other = StandIn(c.tag, c.at);
    bool stopped = false;
    for (int i = 0; i < 90; ++i) {
      StepFrames(1);
      // Once set this stays set, so a car that stopped for a moment and drove on still counts as
      // having stopped.
      stopped = stopped || car->IsPaused();
    }
    EXPECT_EQ(stopped, c.stops) << c.what;
    if (c.stops) {
      // The nose is 2 ahead of the centre, so for a walker at x 3 the centre must still be short
      // of x 1.
      EXPECT_LT(X(car), c.at.x - 2) << c.what << ": it stopped short of it";
    }
    // Both objects go before the next case, and two frames are stepped, so that no contact from
    // this pair can hold the next car.
    engine->DestroyImmediate(&car->sceneObject());
    engine->DestroyImmediate(other);
    StepFrames(2);
  }
}

TEST_F(Traffic, AStoppedCarMovesOnWhenThePauseAfterTheContactHasPassed) {
  ObstacleMover* car = Car({0, 0, 0}, Dir::Right, 2);
  engine::SceneObject* walker = StandIn("Player", {3, 0, 0});
  ASSERT_GT(StepUntil([&] { return car->IsPaused(); }, 2), 0);
  // The walker stays put well after the first touch. If the pause ran from that touch and not from
  // the last contact, the time measured below would come out shorter.
  StepSeconds(2);
  EXPECT_TRUE(car->IsPaused()) << "it waits as long as the walker stands in front of it";
  const float x = X(car);
  walker->transform().SetPosition({3, 0, 30});
  // The wait is read from the position and not from IsPaused, so it ends when the car has really
  // moved.
  const float moved = StepUntil([&] { return X(car) > x; }, 3);
  EXPECT_NEAR(moved, settings->obstaclePauseOnTouch, 3 * frameTime);
}

TEST_F(Traffic, TheCarBehindStopsAndTheOneInFrontDrivesOn) {
  // The cars are 4 long with centres 5 apart, which leaves a gap of 1. It closes at 4 - 2 = 2
  // units a second, so they meet after about half a second.
  ObstacleMover* front = Car({0, 0, 0}, Dir::Right, 2);
  ObstacleMover* behind = Car({-5, 0, 0}, Dir::Right, 4);
  ASSERT_GT(StepUntil([&] { return behind->IsPaused(); }, 3), 0) << "the faster car runs into the slower one";
  // The contact is at the front car's tail, outside its cone. If both cars stopped for it, neither
  // could open the gap again.
  EXPECT_TRUE(Moving(front)) << "the car in front is not held by the one behind";
  const float x = X(behind);
  const float moved = StepUntil([&] { return X(behind) > x; }, 4);
  // The front car pulls away at once; the gap opens within a frame or two, then the pause runs.
  EXPECT_GT(moved, settings->obstaclePauseOnTouch);
  EXPECT_LT(moved, settings->obstaclePauseOnTouch + 0.2f);
}

TEST_F(Traffic, ASpawnerMakesACarEveryIntervalWithItsDirectionAndSpeed) {
  // Equal minimum and maximum times fix the drawn interval at 2 s, so the moments at which cars
  // appear can be foretold.
  MovingSpawner* spawner = Spawner({-20, 0, 0}, {{"_prefabs", {{{"template", "Cars/SmallCar"}}, {{"template", "Cars/Van"}}}},
                                                 {"_minTime", 2}, {"_maxTime", 2}, {"_speed", 3}, {"direction", "Right"}});
  ASSERT_NE(spawner, nullptr);
  std::vector<float> made;
  size_t count = 0;
  for (float t = 0; t < 9.9f; t += frameTime) {
    StepFrames(1);
    // A growing count marks a new car. This works because none disappears in the window: the first
    // is made at about 2 s and could drive until about 14 s.
    if (Cars(spawner).size() > count) made.push_back(t);
    count = Cars(spawner).size();
  }
  // A fifth car would be due at about 10 s, just after the loop ends at 9.9 s.
  ASSERT_EQ(made.size(), 4u) << "at about 2, 4, 6 and 8 s";
  for (size_t i = 0; i < made.size(); ++i) EXPECT_NEAR(made[i], 2.0f * static_cast<float>(i + 1), 0.1f) << i;
  std::set<std::string> kinds;
  for (ObstacleMover* car : Cars(spawner)) {
    EXPECT_EQ(car->direction, Dir::Right);
    EXPECT_EQ(car->speed, 3);
    EXPECT_EQ(car->Spawner(), spawner);
    EXPECT_EQ(car->transform().Position().z, 0) << "made at the spawner, in its lane";
    kinds.insert(car->sceneObject().TemplatePath());
  }
  // Made at about 2 s, the first car has driven nearly 7.9 s at speed 3, about 23.7 units; 7.5 s,
  // or 22.5 units, is asked of it to leave some slack.
  EXPECT_GE(Cars(spawner).front()->transform().Position().x, -20 + 3 * 7.5f) << "the first car has driven on";
}

TEST_F(Traffic, AStoppedCarHoldsItsSpawnerUntilItMovesOn) {
  // The first car is made at 1.5 s with its nose at x -4 and gets to the walker about a second
  // later, before the second car is due at 3 s. That order is what lets the test find a single car
  // held.
  MovingSpawner* spawner = Spawner({-6, 0, 0}, {{"_prefabs", {{{"template", "Cars/SmallCar"}}}},
                                                {"_minTime", 1.5}, {"_maxTime", 1.5}, {"_speed", 4}, {"direction", "Right"}});
  engine::SceneObject* walker = StandIn("Player", {0, 0, 0});
  ASSERT_GT(StepUntil([&] { return !Cars(spawner).empty() && Cars(spawner)[0]->IsPaused(); }, 4), 0);
  EXPECT_TRUE(spawner->IsPaused());
  // The time left is kept for two checks: that it stands still while the car does, and that the
  // next car comes after this remainder and not after a whole new interval.
  const float countdown = spawner->CounterTime();
  // 4 s is more than two intervals of 1.5 s, so a spawner that was not held would have made more
  // cars by now.
  StepSeconds(4);
  EXPECT_EQ(Cars(spawner).size(), 1u) << "no car is made behind a stopped one";
  EXPECT_FLOAT_EQ(spawner->CounterTime(), countdown) << "the countdown waits";
  walker->transform().SetPosition({0, 0, 30});
  StepSeconds(settings->obstaclePauseOnTouch + 0.1f);
  EXPECT_FALSE(spawner->IsPaused());
  EXPECT_GT(StepUntil([&] { return Cars(spawner).size() == 2; }, countdown + 0.1f), 0) << "it goes on counting from there";
}

TEST_F(Traffic, PickUpVolumesDoNotStopCars) {
  // A dog's pick-up volume is a trigger on "Pickup"; the layer matrix lets it meet only the walker.
  ObstacleMover* car = Car({0, 0, 0}, Dir::Right, 3);
  engine::SceneObject* volume = StandIn("Dog", {3, 0, 0}, "Pickup");
  StepSeconds(2);
  EXPECT_TRUE(Moving(car));
  // 2 s at speed 3 is 6 units, which takes the car right through the volume at x 3; a stop on the
  // way would leave it short of 5.5.
  EXPECT_GT(X(car), 5.5f);
  (void)volume;
}

TEST_F(Traffic, ACarThatHitsAChainedDogScaresItAndWaitsUntilTheDogHasRunOff) {
  // With two lives the first hit leaves the dog one, so it runs off and can come home, which the
  // second half of the test needs.
  settings->dogLifes = 2;
  SpawnWalker({0, 0, 0});
  Dog* dog = SpawnDog({1.6f, 0, -5.2f});
  StepFrames(1);
  Chain(dog);
  StepSeconds(1.5f);  // it comes to the walker's heel, in the near lane
  // A car 1.8 wide driving along z -1.75 has its side at -1.75 + 0.9 = -0.85. The further 0.45
  // leaves room for the dog's own body, so its centre must be below z -0.4.
  ASSERT_LT(dog->transform().Position().z, -0.85f + 0.45f) << "within reach of the lane's cars";
  // The car has at most 12 units to go at 6 a second, so it reaches the dog in about 2 s, within
  // the 3 s allowed.
  ObstacleMover* car = Car({-12, 0, -1.75f}, Dir::Right, 6, "Cars/Taxi");
  ASSERT_GT(StepUntil([&] { return dog->State() == Dog::DogState::Escaping; }, 3), 0) << "hit and scared";
  EXPECT_EQ(dog->Lifes(), 1);
  // The one hit takes a life and also unhooks the dog from the chain, and the removal must be
  // counted once although the car and the dog may stay in touch for several frames.
  EXPECT_EQ(walker->DogsCount(), 0);
  EXPECT_EQ(counter->removed, 1);
  EXPECT_EQ(std::count(input->HapticRequests().begin(), input->HapticRequests().end(), engine::HapticImpact::Heavy), 1)
      << "the hit is felt";
  StepFrames(2);
  EXPECT_TRUE(car->IsPaused()) << "the car stops for the dog in front of it";
  // Taken after the car has stopped, so any drift in the next half second would come from the dog
  // itself or from being pushed.
  const Vec3 hitAt = dog->transform().Position();
  StepSeconds(0.5f);
  EXPECT_LT(Distance(dog->transform().Position(), hitAt), 0.3f) << "the dog jumps where it was hit; the car did not push it on";
  ASSERT_GT(StepUntil([&] { return dog->State() == Dog::DogState::Idle; }, 4), 0);
  EXPECT_LT(Distance(dog->transform().Position(), dog->InitPosition()), 0.6f) << "back on its pavement";
  // Zero passes here, unlike in the other waits, because the car may already be moving by the time
  // the dog is home.
  EXPECT_GE(StepUntil([&] { return Moving(car); }, 3), 0) << "and the car drives on";
  StepSeconds(2);
  // The car was stopped short of x 0 or near it, so passing 3 shows that it drove through the
  // place where the dog was hit.
  EXPECT_GT(X(car), 3);
}

// ---- the shipped road sections ----

class Roads : public world_test::WorldTest {};

TEST_F(Roads, EveryRoadLaneHasTrafficThatAlternatesAndSpeedsUpWithDifficulty) {
  const std::string root = engine->Content().PathOf("Resources/Sections/Road");
  // These pointers lead into the templates and are used again after the loop, so the templates
  // must stay loaded until the test ends.
  std::map<int, std::vector<const MovingSpawner*>> byDifficulty;
  int roads = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    // Each entry of the folder is taken for a road template and named by its file stem, so another
    // kind of file put there would fail the test.
    const std::string path = "Sections/Road/" + entry.path().stem().string();
    engine::SceneObject* road = Template(path);
    ASSERT_NE(road, nullptr);
    const int difficulty = road->GetComponent<LevelSection>()->Difficulty();
    const engine::SceneObject* asphalt = nullptr;
    for (const auto& child : road->Children())
      if (child->Name() == "Asphalt") asphalt = child.get();
    ASSERT_NE(asphalt, nullptr) << path;
    // The asphalt's z scale is the road's full width, so a 10 wide road has a half width of 5 and
    // its lanes must lie less than 4.5 from the middle.
    const float halfWidth = asphalt->transform().LocalScale().z / 2;
    std::vector<const MovingSpawner*> cars;
    for (const MovingSpawner* s : road->GetComponentsInChildren<MovingSpawner>(true)) {
      const engine::Vec3 at = s->transform().LocalPosition();
      EXPECT_LT(std::abs(at.z - asphalt->transform().LocalPosition().z), halfWidth - 0.5f) << path << " " << s->Name() << ": on the road";
      const bool left = s->direction == Dir::Left;
      EXPECT_TRUE(left || s->direction == Dir::Right) << path << " " << s->Name();
      EXPECT_GT(std::abs(at.x), 24) << path << " " << s->Name() << ": cars come in from beyond the road's end";
      // A spawner at positive x must send its cars left and one at negative x right; otherwise
      // they would drive away from the road and never cross it.
      EXPECT_EQ(at.x > 0, left) << path << " " << s->Name() << ": it drives towards the road";
      byDifficulty[difficulty].push_back(s);
      // Other lanes, such as those for bikes, have passed the checks above but stay out of the
      // alternation and spacing checks that follow.
      if (s->Name().rfind("Traffic", 0) == 0) cars.push_back(s);
    }
    ASSERT_FALSE(cars.empty()) << path;
    // Children can come in any order, so the lanes are sorted from the near side to the far one
    // before their index means anything.
    std::sort(cars.begin(), cars.end(), [](auto* a, auto* b) { return a->transform().LocalPosition().z < b->transform().LocalPosition().z; });
    for (size_t i = 0; i < cars.size(); ++i) {
      // Lanes 0 and 2 run right, lanes 1 and 3 left, so whoever crosses from the near side meets
      // traffic from alternate sides.
      EXPECT_EQ(cars[i]->direction, i % 2 ? Dir::Left : Dir::Right) << path << ": lane " << i << " from the near side";
      if (i > 0) {
        // With 3.4 between lane centres, two cars 1.8 wide pass with 1.6 to spare.
        EXPECT_GE(cars[i]->transform().LocalPosition().z - cars[i - 1]->transform().LocalPosition().z, 3.4f) << path;
      }
    }
    ++roads;
  }
  // A road added to or removed from the folder has to change this number too.
  EXPECT_EQ(roads, 9);
  // Harder roads: faster cars, more often.
  for (int d = 0; d < 2; ++d) {
    // Indexing the map creates an empty list for a difficulty that has no road, so a missing level
    // is caught here before its extremes are compared.
    ASSERT_FALSE(byDifficulty[d].empty() || byDifficulty[d + 1].empty()) << d;
    // Gives the highest or the lowest value among one difficulty's car lanes. Setting the harder
    // level's lowest speed against the easier one's highest keeps the two ranges apart: if the
    // easier lanes ran at 3 to 5, even the slowest harder lane would have to be above 5.
    auto extreme = [&](int level, auto value, bool highest) {
      float best = highest ? -1e9f : 1e9f;
      for (const MovingSpawner* s : byDifficulty[level])
        if (s->Name().rfind("Traffic", 0) == 0) best = highest ? std::max(best, value(s)) : std::min(best, value(s));
      return best;
    };
    auto speed = [](const MovingSpawner* s) { return s->Speed(); };
    auto minTime = [](const MovingSpawner* s) { return s->MinTime(); };
    auto maxTime = [](const MovingSpawner* s) { return s->MaxTime(); };
    EXPECT_GT(extreme(d + 1, speed, false), extreme(d, speed, true)) << "difficulty " << d + 1;
    EXPECT_GT(extreme(d + 1, maxTime, false), extreme(d, maxTime, true)) << "difficulty " << d + 1;
    EXPECT_GT(extreme(d + 1, minTime, false), extreme(d, minTime, true)) << "difficulty " << d + 1;
  }
}

}  // namespace
