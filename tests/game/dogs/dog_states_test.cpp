// The dog's states besides following, on the shipped corgi: the scare and its run back, running
// away for good, running home, and in the yard wandering and chasing toys.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/steering_settings.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog_states.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/world/toy.hpp"
#include "game/world/obstacle_mover.hpp"
#include "game/world/toy_sensor.hpp"
#include "tests/game/world/world_fixture.hpp"

using engine::Vec3;

namespace {

// The match is on the exact runtime type, so a state class derived from the one named would not
// count.
bool InState(const Dog* dog, const std::type_info& state) {
  return dog->Fsm()->GetCurrentStateType() == std::type_index(state);
}
// Height is left out, so a dog settling a little on the ground does not disturb the distances
// compared here.
float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class DogStates : public world_test::WorldTest {
 protected:
  // Scares a chained dog as a killing hit does: out of the chain, then "SCARE".
  void Scare(Dog* dog) {
    // The dog leaves the chain before the event, so by the time the escape state is entered the
    // walker no longer leads it.
    walker->RemoveDog(dog);
    dog->Trigger(Dog::SCARE_EVENT);
  }
  float MaxSpeed() const { return settings->dogConfig.maxSpeed; }
};

TEST_F(DogStates, AScaredDogStandsThroughItsJumpThenRunsBackAndWaitsWhereItStood) {
  SpawnWalker({0, 0, 6});
  Dog* dog = SpawnDog({0, 0, 0});
  StepFrames(1);
  Chain(dog);
  StepSeconds(1.5f);  // it has followed the walker a good way
  const Vec3 start = dog->InitPosition();
  // This guards the rest of the test: without a real distance to cover, the run back would prove
  // nothing. It also shows that the start position stays fixed while the dog moves.
  ASSERT_GT(Flat(dog->transform().Position(), start), 3);
  Scare(dog);
  ASSERT_TRUE(InState(dog, typeid(EscapeStateDog)));
  EXPECT_EQ(dog->State(), Dog::DogState::Escaping);
  EXPECT_TRUE(dog->IsInvulnerable());
  EXPECT_FALSE(dog->LinkMark()->ActiveSelf());
  EXPECT_FALSE(dog->GetBoneLookAt()->Enabled());
  StepSeconds(0.4f);
  EXPECT_LT(Speed(dog), 0.3f) << "it stands while it jumps";
  float fastest = 0;
  // The condition does two jobs: it records the top speed while the dog runs and it ends the wait
  // once the dog is idle. A result above 0 means that this happened within the limit of 5 seconds.
  const float back = StepUntil([&] {
    fastest = std::max(fastest, Speed(dog));
    return InState(dog, typeid(IdleStateDog));
  }, 5);
  ASSERT_GT(back, 0);
  EXPECT_GT(fastest, MaxSpeed()) << "it runs faster than it follows";
  // The escape may reach 1.8 times the following speed, with 0.1 to spare for physics. For a
  // maximum of 5 that would be 9.1.
  EXPECT_LE(fastest, MaxSpeed() * 1.8f + 0.1f);
  EXPECT_LT(Flat(dog->transform().Position(), start), 0.6f) << "back where it was made";
  EXPECT_EQ(dog->State(), Dog::DogState::Idle);
  EXPECT_FALSE(dog->LinkMark()->ActiveSelf()) << "its mark stays hidden";
  EXPECT_TRUE(dog->IsInvulnerable()) << "waiting, it cannot be hurt";
  StepFrames(3);
  EXPECT_LT(Speed(dog), 0.2f) << "and it stays there";
}

TEST_F(DogStates, AnEscapeEndsNoSoonerThanOneSecondAndNoLaterThanFour) {
  SpawnWalker({0, 0, 1.2f});
  Dog* home = SpawnDog({0, 0, 0});   // scared where it was made: arrived from the start
  Dog* far = SpawnDog({-3, 0, 0});   // carried off 60 units before its scare: it cannot make it back
  StepFrames(1);
  Chain(home);
  Chain(far);
  StepFrames(1);
  far->Body()->SetPosition({-3, 0, 60});
  StepFrames(1);
  Scare(home);
  Scare(far);
  // This dog is already at its goal, so the time measured next is the minimum length of an escape
  // and not the time of a run.
  ASSERT_TRUE(home->ArriveMover()->HasArrived());
  const float homeBack = StepUntil([&] { return InState(home, typeid(IdleStateDog)); }, 5);
  EXPECT_GT(homeBack, 1.0f);
  // At 60 frames a second three frames are 0.05 s, so the escape has to end between 1.0 and 1.05
  // s.
  EXPECT_LT(homeBack, 1.0f + 3 * frameTime);
  const float farBack = StepUntil([&] { return InState(far, typeid(IdleStateDog)); }, 5);
  // Both dogs were scared with no frame between, but the second wait starts only when the first is
  // over. The times are therefore added: 1.02 s and then 2.98 s make 4 s.
  EXPECT_NEAR(homeBack + farBack, 4.0f, 3 * frameTime) << "it gives up after 4 s";
  EXPECT_GT(Flat(far->transform().Position(), far->InitPosition()), 10) << "wherever it is";
  // The comparison with 0 is exact because giving up has to clear the horizontal speed at once. A
  // dog merely slowing down would still carry a remainder and drift on while idle.
  EXPECT_EQ(far->Body()->Velocity().x, 0);
  EXPECT_EQ(far->Body()->Velocity().z, 0);
}

TEST_F(DogStates, ADogThatRunsAwayPassesObstaclesAndIsGoneAfterFiveSeconds) {
  SpawnWalker({0, 0, 2});
  Dog* dog = SpawnDog({0, 0, 0});
  StepFrames(1);
  Chain(dog);
  StepFrames(1);
  walker->RemoveDog(dog);
  dog->Trigger(Dog::DEAD_EVENT);
  ASSERT_TRUE(InState(dog, typeid(DeathStateDog)));
  // The layer is compared by name, so the test does not depend on its number.
  EXPECT_EQ(engine::Layers::ToName(dog->sceneObject().Layer()), "DogEscape");
  const Vec3 target = dog->ArriveMover()->targetPosition;
  const Vec3 from = dog->transform().Position();
  // The dog may flee to either side, hence the absolute value, but it always heads 10 units
  // further along z. From the origin the target is (40, 0, 10) or (-40, 0, 10).
  EXPECT_NEAR(std::abs(target.x - from.x), 40, 0.01f);
  EXPECT_NEAR(target.z - from.z, 10, 0.01f);
  // A parked bus across its way does not stop it.
  engine::SceneObject* bus = Make("Cars/Bus", {from.x + (target.x > from.x ? 8 : -8), 0, from.z + 2});
  // The bus stands right on the straight way: with 40 units across and 10 ahead, the line is 2
  // ahead after 8 across. With its mover off it stays there.
  bus->GetComponent<ObstacleMover>()->SetEnabled(false);
  const float gone = StepUntil([&] { return !dog->sceneObject().ActiveSelf(); }, 6);
  EXPECT_NEAR(gone, 5.0f, 3 * frameTime);
  // The bus is a little over 8 units from the start, so 15 units can only be reached beyond it.
  EXPECT_GT(Flat(dog->transform().Position(), from), 15) << "it got past the bus";
  // The object is switched off and not destroyed, so its state can still be read.
  EXPECT_EQ(dog->State(), Dog::DogState::Death) << "the level goal counts it as lost";
}

TEST_F(DogStates, ASavedDogRunsHomeAndNeverRejoinsTheChain) {
  engine::Json zoneObject = {{"name", "Home"}, {"tag", "GoalZone"}, {"position", {0, 0, 20}}};
  // The field refers to the child by its id, "target", and not by its name, "Target". The check on
  // Target() below fails if that link is not resolved.
  zoneObject["components"] = engine::Json::array({{{"type", "GoalZone"}, {"fields", {{"_target", "target"}}}}});
  zoneObject["children"] = engine::Json::array({{{"name", "Target"}, {"id", "target"}, {"position", {1, 0, 3}}}});
  engine::SceneObject* home = Place(zoneObject);
  ASSERT_NE(home, nullptr);
  const GoalZone* zone = home->GetComponent<GoalZone>();
  ASSERT_NE(zone->Target(), nullptr);
  SpawnWalker({0, 0, 2});
  Dog* dog = SpawnDog({0, 0, 0});
  StepFrames(1);
  Chain(dog);
  StepFrames(1);
  // There is no RemoveDog call here, unlike in Scare: being saved takes the dog out of the chain
  // by itself.
  dog->SavedAtHome();
  EXPECT_EQ(walker->DogsCount(), 0);
  // The walker walks off the other way and runs into the dog on its way home: nothing.
  walker->GetComponent<engine::Rigidbody>()->SetPosition({0, 0, -30});
  StepSeconds(0.5f);
  // The walker is put right onto the running dog for three frames, then taken away again so that
  // it cannot block the way home.
  walker->GetComponent<engine::Rigidbody>()->SetPosition(dog->transform().Position());
  StepFrames(3);
  walker->GetComponent<engine::Rigidbody>()->SetPosition({0, 0, -30});
  EXPECT_EQ(walker->DogsCount(), 0);
  EXPECT_TRUE(InState(dog, typeid(GoToHomeState)));
  const float there = StepUntil([&] { return dog->ArriveMover()->HasArrived(); }, 10);
  EXPECT_GT(there, 0) << "it reaches the zone's target";
  EXPECT_LT(Flat(dog->transform().Position(), zone->Target()->Position()), 0.6f);
  EXPECT_EQ(dog->State(), Dog::DogState::AtHome);
  for (const char* event : {Dog::PICK_EVENT, Dog::SCARE_EVENT, Dog::DEAD_EVENT, Dog::HOME_EVENT})
    dog->Trigger(event);
  EXPECT_TRUE(InState(dog, typeid(GoToHomeState))) << "there is no way out";
}

// ---- the yard ----

class YardStates : public DogStates {
 protected:
  // The base comes first because the yard is looked up in the world it sets up. If the area is
  // missing, the fatal check here keeps the test body from running with a null pointer.
  void SetUp() override {
    DogStates::SetUp();
    area = Yard();
    ASSERT_NE(area, nullptr);
    centre = area->WorldBounds().center;
    // The middle of the bounds may lie above the ground, so the height is dropped and dogs placed
    // by an offset start at ground level.
    centre.y = 0;
  }
  // A yard dog `offset` from the middle of the yard.
  Dog* InYard(const Vec3& offset) { return YardDog(centre + offset); }
  // The edges count as inside, and the height must be exactly 0, since wander targets are set on
  // the ground and not computed by physics.
  bool InArea(const Vec3& p) const {
    const engine::Bounds b = area->WorldBounds();
    return std::abs(p.x - b.center.x) <= b.extents.x && std::abs(p.z - b.center.z) <= b.extents.z && p.y == 0;
  }
  const engine::Collider* area = nullptr;
  Vec3 centre;
  // This looks at the mover's switch and not at the speed, so a dog counts as walking from the
  // frame it sets off, before it has gathered any speed.
  static bool Walking(const Dog* dog) { return dog->ArriveMover()->Enabled(); }
};

TEST_F(YardStates, AFreshlySavedDogSetsOffAtOnceAtTripleSpeedAndSettlesBack) {
  Dog* dog = InYard({0, 0, 0});
  StepFrames(1);
  // Both parameters are in place before the event, so the wander state finds them from its first
  // frame on.
  dog->Fsm()->SetParameter("JustSaved", true);
  dog->Fsm()->SetParameter("SpeedFactor", 3.0f);
  dog->Trigger(Dog::HOME_EVENT);
  ASSERT_TRUE(InState(dog, typeid(WanderStateDog)));
  EXPECT_EQ(dog->State(), Dog::DogState::InMeta) << "wandering keeps the yard's state";
  EXPECT_EQ(dog->GetBoneLookAt()->mainTarget.Get(), nullptr);
  StepFrames(1);
  EXPECT_TRUE(Walking(dog)) << "no waiting for the one-in-a-thousand chance";
  // The flag is used up by the first walk. If it stayed set, the dog would never stand and wait
  // for its chance.
  EXPECT_FALSE(dog->Fsm()->GetParameter<bool>("JustSaved"));
  EXPECT_EQ(dog->GetBoneLookAt()->mainTarget.Get(), engine::SceneObject::FindWithTag("MetaCamera"));
  const float v = dog->Steering()->maxVelocity;
  // The walking speed is drawn between 0.5 and 0.65 of the maximum, then tripled: 1.5 to 1.95
  // times the maximum. The small margins absorb float rounding.
  EXPECT_GE(v, 0.5f * MaxSpeed() * 3 - 1e-4f);
  EXPECT_LE(v, 0.65f * MaxSpeed() * 3 + 1e-4f);
  EXPECT_TRUE(InArea(dog->ArriveMover()->targetPosition));
  ASSERT_GT(StepUntil([&] { return !Walking(dog); }, 8), 0) << "it arrives and stands";
  // The factor falls back to 1 on arrival, so later walks are at normal speed.
  EXPECT_FLOAT_EQ(dog->Fsm()->GetParameter<float>("SpeedFactor"), 1.0f);
  StepFrames(2);
  EXPECT_LT(Speed(dog), 0.05f);
}

TEST_F(YardStates, AStandingDogSetsOffAboutOnceInAThousandFramesOrAtOnceAfterAToy) {
  // A fixed seed makes the draws, and so the count below, repeatable.
  engine::Random::InitState(17);
  std::vector<Dog*> dogs;
  for (int i = 0; i < 30; ++i) dogs.push_back(InYard({-5.0f + 0.35f * static_cast<float>(i), 0, 0}));
  StepFrames(1);
  for (Dog* dog : dogs) dog->Trigger(Dog::HOME_EVENT);
  std::vector<bool> started(dogs.size(), false);
  for (int frame = 0; frame < 600; ++frame) {
    StepFrames(1);
    // Once set, an entry stays set, so a dog that has arrived and stands again by the last frame
    // is still counted.
    for (size_t i = 0; i < dogs.size(); ++i) started[i] = started[i] || Walking(dogs[i]);
  }
  // 600 frames at one chance in a thousand each: 45 % of the dogs, about 13 of 30.
  const auto count = std::count(started.begin(), started.end(), true);
  // The spread of such a count is about 2.7 dogs, so 6 to 22 leaves roughly three times that on
  // either side.
  EXPECT_GE(count, 6);
  EXPECT_LE(count, 22);
  Dog* standing = nullptr;
  for (size_t i = 0; i < dogs.size() && !standing; ++i)
    if (!Walking(dogs[i])) standing = dogs[i];
  ASSERT_NE(standing, nullptr);
  standing->Fsm()->SetParameter("PlayWithToy", true);
  StepFrames(1);
  // By chance alone this dog would start in this one frame only once in a thousand, so the walk
  // comes from the toy flag.
  EXPECT_TRUE(Walking(standing));
  EXPECT_FALSE(standing->Fsm()->GetParameter<bool>("PlayWithToy"));
}

TEST_F(YardStates, RandomPointsLieOnTheGroundInsideTheArea) {
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < 400; ++i) {
    const Vec3 p = WanderStateDog::GetRandomPointInside(*area);
    ASSERT_TRUE(InArea(p)) << p.x << " " << p.y << " " << p.z;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // Beyond 0.9 of the extent lies a strip of 5 % of the width on each side. With evenly spread
  // points, 400 draws would miss one of them about once in a billion runs.
  EXPECT_LT(minX, centre.x - 0.9f * area->WorldBounds().extents.x);
  EXPECT_GT(maxX, centre.x + 0.9f * area->WorldBounds().extents.x) << "the whole width is used";
}

}  // namespace
