// Toys on the real templates: their life, the kick, what a dog's sensor picks, the chase in the
// yard and the thrower's taps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/animator.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_module.hpp"
#include "engine/steering/arrive_mover.hpp"
#include "engine/steering/steering_settings.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "game/dogs/dog_states.hpp"
#include "game/world/throw_toy.hpp"
#include "game/world/toy.hpp"
#include "game/world/toy_sensor.hpp"
#include "tests/game/world/world_fixture.hpp"

using engine::Json;
using engine::Vec3;

namespace {

// Sets dogs and toys from the real templates in the yard and follows the chase through the dog's
// state machine, its sensor's target and the toy's follower count. Toys are placed before the dogs
// meant to notice them, and a dog is sent wandering before its first frame, so one step is enough
// to start a chase. InState compares the exact type of the current state, which is how the tests
// tell chasing from wandering. The throwing tests add a camera, a thrower and an event counter,
// then feed in scripted taps and count the toys that appear.
bool InState(const Dog* dog, const std::type_info& state) {
  return dog->Fsm()->GetCurrentStateType() == std::type_index(state);
}

class Toys : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Yard();
  }
  // A toy of the template that stays (or lives `life` seconds), at rest on the ground.
  Toy* MakeToy(const std::string& path, const Vec3& at, float life = 0, int maxFollowers = -1) {
    Json fields = {{"_liveTime", life}};
    // A negative maxFollowers writes no field and so leaves the toy's own limit alone; 0 and above
    // are written as given.
    if (maxFollowers >= 0) fields["_maxFollowers"] = maxFollowers;
    engine::SceneObject* toy = Place({{"name", "Placed"}, {"template", path}, {"position", {at.x, at.y, at.z}},
                                      {"components", {{{"type", "Toy"}, {"fields", fields}}}}});
    return toy ? toy->GetComponent<Toy>() : nullptr;
  }
  // A yard dog wandering (standing) at `at`.
  // As the yard does, before the dog's first frame: the sensor first looks while it wanders.
  Dog* Wanderer(const Vec3& at) {
    Dog* dog = YardDog(at);
    dog->Trigger(Dog::HOME_EVENT);
    return dog;
  }
  static ToySensor* Sensor(const Dog* dog) { return dog->GetComponent<ToySensor>(); }
};

TEST_F(Toys, AToyLivesItsTimeOrForEverWithoutOne) {
  Toy* brief = MakeToy("Toys/Ball", {10, 0, 10}, 10);
  Toy* lasting = MakeToy("Toys/Bone", {12, 0, 10}, 0);
  engine::Ref<Toy> briefRef(brief), lastingRef(lasting);
  // The wait ends when the Ref empties, so its length is the toy's life. The 11 s cap leaves a
  // second in which a late end still shows up as a wrong time, and two frames of slack cover an
  // end that falls on a frame boundary.
  const float gone = StepUntil([&] { return !briefRef; }, 11);
  EXPECT_NEAR(gone, 10, 2 * frameTime);
  // The lasting toy has now been out for about 30 s, three times the life of the brief one.
  StepSeconds(20);
  EXPECT_TRUE(lastingRef);
}

TEST_F(Toys, ADogRunningIntoAToyKicksItForwardsAndUp) {
  Toy* ball = MakeToy("Toys/Ball", {0, 0, 1.5f});
  Dog* dog = SpawnDog({0, 0, 0});
  StepFrames(2);
  // The dog is pushed through its body instead of a state. At 4 units a second it covers the 1.5
  // units to the ball in under 0.4 s.
  dog->Body()->SetVelocity({0, 0, 4});
  float highest = 0;
  for (int i = 0; i < 40; ++i) {
    StepFrames(1);
    // The peak is kept frame by frame because the ball may be back on the ground when the loop
    // ends.
    highest = std::max(highest, ball->transform().Position().y);
  }
  EXPECT_GT(ball->transform().Position().z, 3) << "along the dog's forward direction";
  EXPECT_GT(highest, 0.2f) << "and off the ground";
}

TEST_F(Toys, TheSensorChoosesTheNearerToyWithRoomAndSkipsFullOnes) {
  // The ball is 2 away and the frisbee 5 away on the other side, so distance settles the choice,
  // not the order in which they were made here.
  Toy* near = MakeToy("Toys/Ball", {2, 0, 0});
  Toy* far = MakeToy("Toys/Frisbee", {-5, 0, 0});
  Dog* dog = Wanderer({0, 0, 0});
  StepFrames(1);
  ASSERT_TRUE(InState(dog, typeid(GotoToyStateDog)));
  EXPECT_EQ(Sensor(dog)->Target(), &near->transform());
  EXPECT_EQ(near->Followers(), 1);
  EXPECT_EQ(far->Followers(), 0);

  // A toy that takes one follower, already chased, is looked at but not gone for.
  Toy* single = MakeToy("Toys/Bone", {20, 0, 20}, 0, 1);
  Dog* first = Wanderer({20, 0, 18.5f});
  Dog* second = Wanderer({21.5f, 0, 21.5f});
  StepFrames(1);
  // Comparing the two truths with != is an exclusive or: exactly one dog goes, and the test does
  // not depend on which of them looks first.
  EXPECT_TRUE(InState(first, typeid(GotoToyStateDog)) != InState(second, typeid(GotoToyStateDog))) << "only one goes";
  Dog* left = InState(first, typeid(GotoToyStateDog)) ? second : first;
  // The sensor keeps two answers apart: GetToy is the toy it has noticed, Target the one it may
  // run to. A dog turned away by a full toy has the first without the second.
  EXPECT_EQ(Sensor(left)->Target(), nullptr);
  EXPECT_EQ(Sensor(left)->GetToy(), single);
  EXPECT_EQ(single->Followers(), 1);
  EXPECT_TRUE(InState(left, typeid(WanderStateDog)));
}

TEST_F(Toys, AToyGoneIsLostTheNextFrameAndItsFollowersAreNotCountedDown) {
  Toy* ball = MakeToy("Toys/Ball", {2, 0, 0});
  Dog* dog = Wanderer({0, 0, 0});
  StepFrames(1);
  ASSERT_TRUE(InState(dog, typeid(GotoToyStateDog)));
  ball->Die();
  StepFrames(1);  // the toy goes at the end of this frame
  // The toy still exists while this frame's states update, so the chase outlives Die by one frame.
  // The loss shows in the next step.
  EXPECT_TRUE(InState(dog, typeid(GotoToyStateDog)));
  StepFrames(1);
  EXPECT_TRUE(InState(dog, typeid(WanderStateDog)));
  // Both answers must be dropped together, since a pointer left in either would refer to a
  // destroyed toy.
  EXPECT_EQ(Sensor(dog)->Target(), nullptr);
  EXPECT_EQ(Sensor(dog)->GetToy(), nullptr);
  StepFrames(1);
  EXPECT_TRUE(dog->ArriveMover()->Enabled()) << "back from a toy it sets off at once";
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(Toys, AChaseRunsToTheToyPlaysWithItAndLetsGoWhenItEnds) {
  Toy* bone = MakeToy("Toys/Bone", {4, 0, 0});
  Dog* dog = Wanderer({-2, 0, 0});
  StepFrames(1);
  ASSERT_TRUE(InState(dog, typeid(GotoToyStateDog)));
  EXPECT_TRUE(dog->Fsm()->GetParameter<bool>("PlayWithToy"));
  EXPECT_TRUE(dog->Steering()->stopAtTarget);
  // A chase runs at 0.8 to 1.3 times the configured top speed: with a maxSpeed of 5 that would be
  // 4 to 6.5. The 1e-4 absorbs float rounding at the two ends.
  const float v = dog->Steering()->maxVelocity;
  EXPECT_GE(v, 0.8f * settings->dogConfig.maxSpeed - 1e-4f);
  EXPECT_LE(v, 1.3f * settings->dogConfig.maxSpeed + 1e-4f);
  ASSERT_GT(StepUntil([&] { return dog->GetAnimator()->GetBool("ChewBone"); }, 3), 0) << "it reaches the bone and chews";
  EXPECT_LT(std::hypot(dog->transform().Position().x - bone->transform().Position().x,
                       dog->transform().Position().z - bone->transform().Position().z), 1.5f);
  // The longest chase is 15 s, so 16 s is enough for one to end by its own timer while the bone is
  // still lying there.
  ASSERT_GT(StepUntil([&] { return !InState(dog, typeid(GotoToyStateDog)); }, 16), 0) << "even with the bone still there";
  EXPECT_TRUE(InState(dog, typeid(WanderStateDog)));
  EXPECT_FALSE(dog->GetAnimator()->GetBool("ChewBone")) << "the play bool is lowered";
  // The bone outlives the chase, so its follower's place has to be given back; a count stuck at 1
  // would in time fill up a toy that has a follower limit.
  EXPECT_EQ(bone->Followers(), 0);
}

TEST_F(Toys, AChaseLastsAWholeNumberOfSecondsFromSixToFifteen) {
  std::vector<Dog*> dogs;
  // 40 dogs 12 apart on the floor, each beside a frisbee of its own.
  for (int run = 0; run < 40; ++run) {
    // Eight columns by five rows, centred on the origin. Run 13 is column 5, row 1: x = -42 + 60 =
    // 18 and z = -24 + 12 = -12.
    const float x = -42.0f + 12.0f * static_cast<float>(run % 8), z = -24.0f + 12.0f * static_cast<float>(run / 8);
    MakeToy("Toys/Frisbee", {x, 0, z});
    // The dog is 1.2 from its own frisbee and 10.8 from the next one along x, so the nearest toy
    // is its own.
    dogs.push_back(Wanderer({x + 1.2f, 0, z}));
  }
  StepFrames(1);
  for (Dog* dog : dogs) ASSERT_TRUE(InState(dog, typeid(GotoToyStateDog)));
  std::set<int> lengths;
  std::vector<bool> done(dogs.size(), false);
  // The chases began in the step above, so after this loop's first step they are one frame old,
  // which is where the count starts.
  for (float chased = frameTime; chased < 16.5f; chased += frameTime) {
    StepFrames(1);
    for (size_t i = 0; i < dogs.size(); ++i)
      if (!done[i] && !InState(dogs[i], typeid(GotoToyStateDog))) {
        // Just the first ending is recorded. The frisbee is still there, and a second chase would
        // be measured from the wrong start.
        done[i] = true;
        // It ends in the frame its timer, counted from the frame it began, passes a whole second.
        const float whole = std::round(chased);
        // An end at 7.01 s rounds to 7 and is 0.01 off, which passes as long as that is less than
        // one frame.
        EXPECT_LT(std::abs(chased - whole), frameTime) << i;
        lengths.insert(static_cast<int>(whole));
      }
  }
  EXPECT_TRUE(std::all_of(done.begin(), done.end(), [](bool b) { return b; }));
  // The set is sorted, so its first and last entries are the shortest and the longest chase seen.
  EXPECT_GE(*lengths.begin(), 6);
  EXPECT_LE(*lengths.rbegin(), 15);
  // Ten lengths are possible, 6 to 15, and 40 dogs should hit at least six of them; a fixed length
  // would give one.
  EXPECT_GE(lengths.size(), 6u) << "the lengths are drawn";
}

TEST_F(Toys, ADogJumpsForAToyInTheAirAboutOneFrameInFiveButNotForOneOnTheGround) {
  // Dogs standing under balls that hover 3.6 up, and one beside a ball on the ground: how many
  // frames pass before each first jumps.
  engine::Random::InitState(5);
  std::vector<Dog*> dogs;
  for (int i = 0; i < 41; ++i) {
    const float x = -42.0f + 12.0f * static_cast<float>(i % 8), z = -24.0f + 12.0f * static_cast<float>(i / 8);
    // Index 40 is the dog to compare against, with its ball on the ground. It falls in column 0 of
    // a sixth row, at x -42 and z 36, which is 12 from the nearest other dog.
    const bool inTheAir = i < 40;
    Toy* toy = MakeToy("Toys/Ball", {x + 0.8f, inTheAir ? 3.6f : 0.0f, z});
    toy->GetComponent<engine::Rigidbody>()->isKinematic = true;  // it hovers, or lies still
    dogs.push_back(Wanderer({x, 0, z}));
  }
  std::vector<int> firstJump(dogs.size(), -1);
  // With a chance of one in five a frame, going 120 frames without a jump has odds of 0.8 to the
  // 120th, about 2 in a million million, so a dog that has not jumped by then points to a real
  // change.
  for (int frame = 1; frame <= 120; ++frame) {
    StepFrames(1);
    // An upward speed above 2 counts as a jump. The first such frame is kept, since a dog can jump
    // again while the ball hovers.
    for (size_t i = 0; i < dogs.size(); ++i)
      if (firstJump[i] < 0 && dogs[i]->Body()->Velocity().y > 2) firstJump[i] = frame;
  }
  float sum = 0;
  for (size_t i = 0; i < 40; ++i) {
    ASSERT_GT(firstJump[i], 0) << i;
    sum += static_cast<float>(firstJump[i]);
  }
  // A chance of one in five a frame waits five frames on average (the first frame of the chase
  // included).
  EXPECT_GT(sum / 40, 3.0f);
  // A single wait spreads by about 4.5 frames, so the mean of 40 spreads by about 0.7. The limits
  // 3 and 8 lie nearly three and just over four such spreads from 5.
  EXPECT_LT(sum / 40, 8.0f);
  EXPECT_EQ(firstJump[40], -1) << "a toy on the ground is no reason to jump";
}

// ---- throwing ----

class Throwing : public Toys {
 protected:
  void SetUp() override {
    Toys::SetUp();
    // Camera and thrower are placed as one rig because _camera names the camera by its id within
    // the same JSON. The camera stands 10 up and 10 back, tilted by 25 degrees, which leaves
    // ground in the view and sky along its top edge.
    Json rig = {{"name", "ThrowRig"}};
    rig["children"] = Json::array(
        {{{"name", "ThrowCamera"}, {"id", "camera"}, {"position", {0, 10, -10}}, {"rotation", {25, 0, 0}},
          {"components", Json::array({{{"type", "Camera"}}})}},
         {{"name", "Thrower"},
          {"components", Json::array({{{"type", "ThrowToy"},
                                        {"fields", {{"_toys", Json::array({{{"template", "Toys/Ball"}}, {{"template", "Toys/Bone"}},
                                                                           {{"template", "Toys/Frisbee"}}})},
                                                    {"_camera", "camera"}, {"_force", {0, 1, 1}}, {"_height", 2}}}}})}}});
    engine::SceneObject* placed = Place(rig);
    ASSERT_NE(placed, nullptr);
    thrower = placed->GetComponentInChildren<ThrowToy>();
    camera = placed->GetComponentInChildren<engine::Camera>();
    throws = engine->CreateObject("Throws")->AddComponent<Counter>();
    Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()->AddListener(Tessel::BindCallback<&Counter::OnThrow>(throws));
  }
  // A component, so that its registration dies with the test's engine.
  struct Counter : engine::Component {
    int count = 0;
    void OnThrow(const ThrowToyEvent&) { ++count; }
  };
  void Tap(const engine::Vec2& at) {
    engine::InputEvent press;
    press.kind = engine::InputEventKind::MouseButton;
    press.tap = true;
    press.position = at;
    // The press is dated one past the current frame count, so it is still to come when the steps
    // below run.
    press.frame = engine->Timing().frameCount + 1;
    input->AddScript({press});
    StepFrames(2);
  }
  std::vector<Toy*> ToysOut() const { return engine->FindObjectsOfType<Toy>(); }

  ThrowToy* thrower = nullptr;
  engine::Camera* camera = nullptr;
  Counter* throws = nullptr;
};

TEST_F(Throwing, ATapOnTheGroundThrowsAToyThere) {
  const engine::Vec3 spot{1, 0, 3};
  // Projecting the spot through the camera gives the pixel to tap, so the test holds whatever the
  // screen's size.
  const engine::Vec3 screen = camera->WorldToScreenPoint(spot);
  Tap({screen.x, screen.y});
  ASSERT_EQ(ToysOut().size(), 1u);
  EXPECT_EQ(throws->count, 1);
  const Toy* toy = ToysOut()[0];
  // The force (0, 1, 1) has no x part, so the toy keeps the tapped x while z moves on.
  EXPECT_NEAR(toy->transform().Position().x, spot.x, 0.1f);
  EXPECT_GT(toy->transform().Position().z, spot.z) << "the impulse sends it on";
  EXPECT_GT(toy->transform().Position().y, 1.5f) << "it starts above the spot";
  StepSeconds(3);
  EXPECT_LT(toy->transform().Position().y, 0.3f) << "and lands";
  // Every tap throws one more; there is no limit.
  Tap({screen.x, screen.y});
  Tap({screen.x + 40, screen.y});
  // The first toy has been out for over 3 s by now and must still be there to make three.
  EXPECT_EQ(ToysOut().size(), 3u);
  EXPECT_EQ(throws->count, 3);
}

TEST_F(Throwing, TapsOnTheInterfaceOrTheSkyThrowNothing) {
  Place({{"name", "Hud"}, {"components", Json::array({{{"type", "Canvas"}}})},
         {"children", Json::array({{{"name", "Button"},
                                    {"components", Json::array({{{"type", "RectTransform"}, {"fields", {{"size", {300, 300}}}}},
                                                                {{"type", "Image"}}})}}})}});
  StepFrames(1);
  const engine::Vec2 middle{engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f};
  Tap(middle);
  EXPECT_TRUE(ToysOut().empty()) << "the interface took the tap";
  // Screen y grows upwards, so two pixels below the full height is the top edge, clear of the 300
  // by 300 button in the middle.
  Tap({middle.x, engine::Screen::Height() - 2.0f});
  EXPECT_TRUE(ToysOut().empty()) << "the sky: nothing within reach";
  EXPECT_EQ(throws->count, 0);
  // Called directly, with the last tap on the sky, Throw gives back null and no toy.
  EXPECT_EQ(thrower->Throw(), nullptr);
}

}  // namespace
