// The dog's visual extras on the real dog model (content/Resources/Dogs/DogBot, on the corgi model): emoji
// bubbles and their timers, the head turning to what is near, billboards, facing the movement,
// and the wandering bot.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/camera.hpp"
#include "game/dogs/billboard.hpp"
#include "game/dogs/bone_look_at.hpp"
#include "game/dogs/dog_bot.hpp"
#include "game/dogs/emojis_controller.hpp"
#include "game/dogs/look_to_movement.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Vec3;

namespace {

class DogExtrasTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.05f;  // times land on whole frames
  }
  // A fatal ASSERT cannot be used in a function that returns a value, so a missing template is
  // recorded here and comes back as null; callers must check for null before using the dog.
  engine::SceneObject* Spawn(const std::string& path, Vec3 at = {}) {
    engine::SceneObject* t = engine->Content().LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? engine::Instantiate(*t, at, engine::Quat::Identity()) : nullptr;
  }
  // The added half rounds to the nearest frame. A float quotient such as 1.9 / 0.05 may land just
  // under 38, and the cast alone would then drop a frame.
  void Seconds(float s) { StepFrames(static_cast<int>(s / frameTime + 0.5f)); }
  // A null emoji counts as hidden, so a test must first assert that the bubble exists, or its
  // EXPECT_FALSE checks would pass for a missing one.
  static bool Visible(Emoji* e) { return e && e->sceneObject().ActiveSelf(); }
};

TEST_F(DogExtrasTest, ANewerBubbleReplacesTheOlderOneAndItsTimer) {
  engine::SceneObject* dog = Spawn("Dogs/DogBot");
  ASSERT_NE(dog, nullptr);
  auto* emojis = dog->GetComponent<EmojisController>();
  ASSERT_NE(emojis, nullptr);
  Emoji* happy = emojis->FindEmoji("Happy");
  Emoji* alert = emojis->FindEmoji("Alert");
  ASSERT_NE(happy, nullptr);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(emojis->FindEmoji("happy"), nullptr) << "ids compare exactly";
  EXPECT_FALSE(Visible(happy));
  EXPECT_FALSE(Visible(alert)) << "every bubble starts hidden";

  emojis->Show("Happy", 3);
  EXPECT_TRUE(Visible(happy));
  Seconds(1);
  // Shown 1 s into the 3 s of the first bubble, this one must run 2 s from its own start; the
  // checks at 1.9 s and 2.1 s lie two frames either side of that end.
  emojis->Show("Alert", 2);
  EXPECT_FALSE(Visible(happy)) << "gone at once";
  EXPECT_TRUE(Visible(alert));
  Seconds(1.9f);
  EXPECT_TRUE(Visible(alert));
  Seconds(0.2f);
  EXPECT_FALSE(Visible(alert)) << "2 s after its own show";

  // A longer bubble outlives the deadline of the one it replaced: that timer never fires.
  emojis->Show("Happy", 3);
  Seconds(1);
  emojis->Show("Alert", 4);
  // This reaches 3.5 s after the first bubble was shown and 2.5 s into the 4 s of the second, so a
  // timer left over from the first would already have hidden the second.
  Seconds(2.5f);
  EXPECT_TRUE(Visible(alert)) << "past the first bubble's 3 s";
  EXPECT_FALSE(Visible(happy));

  // An unknown id still ends the bubble on show, 1.5 s before its own time is up, and logs one
  // error.
  emojis->Show("Bark", 2);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log->Contains("Emoji 'Bark' not found"));
  EXPECT_FALSE(Visible(alert)) << "the previous bubble is hidden all the same";
  // Long enough for both the replaced bubble's remaining 1.5 s and the 2 s asked for the unknown
  // one to run out; neither may log a second error.
  Seconds(5);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

// Choosing a target and turning the head are checked apart: a thing behind the dog can become the
// target while the head stays straight ahead. The dog spawns unrotated at the origin, so its own
// forward is the world's +z.
TEST_F(DogExtrasTest, TheHeadTurnsToTheNearestInterestingThingButNeverBehind) {
  engine::SceneObject* dog = Spawn("Dogs/DogBot");
  ASSERT_NE(dog, nullptr);
  auto* look = dog->GetComponent<BoneLookAt>();
  ASSERT_NE(look, nullptr);
  look->_speed = 1000;  // a fraction above 1: the head aims at its goal in one frame
  // Builds something for the dog to notice: an object on the Pickup layer with a trigger sphere,
  // so that it can be found without being solid.
  auto interest = [&](const std::string& name, Vec3 at) {
    engine::SceneObject* o = MakeObject(name);
    o->SetLayer(engine->GetLayers().NameToLayer("Pickup"));
    o->transform().SetPosition(at);
    o->AddComponent<engine::SphereCollider>()->isTrigger = true;
    return o;
  };
  engine::SceneObject* near = interest("Cookie", {2, 0, 1});
  // About 5 units from the dog against about 2.2 for the cookie, so picking the first would show
  // that distance decides.
  interest("FarCookie", {-4, 0, 3});
  StepFrames(2);
  EXPECT_EQ(look->Target(), near);
  engine::Transform& head = dog->transform().Find("Body/Head")->sceneObject().transform();
  // The goal is one unit further along +z than the cookie itself, so the expected direction has to
  // be built with the same offset. A dot product above 0.99 allows about 8 degrees of error.
  Vec3 aim = (near->transform().Position() + Vec3::Forward() - head.Position());
  EXPECT_GT(engine::Dot(head.Forward(), aim.Normalized()), 0.99f) << "looks at the cookie (plus the model's forward)";

  engine->Destroy(near);
  // At 3 units this is nearer than the far cookie at 5, so it becomes the target once the near one
  // is gone, although the other lies in front.
  engine::SceneObject* behind = interest("Behind", {0, 0, -3});
  StepFrames(2);
  EXPECT_EQ(look->Target(), behind);
  EXPECT_GT(engine::Dot(head.Forward(), Vec3::Forward()), 0.99f) << "straight ahead, not over its shoulder";
}

TEST_F(DogExtrasTest, ABoneLessLookIsReportedOnceAndStaysIdle) {
  // The component goes on a bare object with no model under it, so there is no bone to find. Three
  // frames are stepped to show that the error does not come again with each frame.
  auto* look = MakeObject("Statue")->AddComponent<BoneLookAt>();
  StepFrames(3);
  EXPECT_TRUE(log->Contains("No bone Statue"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(look->Target(), nullptr);
}

TEST_F(DogExtrasTest, BubblesFaceTheCameraAndBodiesFaceTheirMovement) {
  engine::SceneObject* cam = MakeObject("Main Camera");
  cam->transform().SetPosition({0, 12, -9});
  cam->AddComponent<engine::Camera>();
  engine::SceneObject* dog = Spawn("Dogs/DogBot", {3, 0, 4});
  ASSERT_NE(dog, nullptr);
  auto* emojis = dog->GetComponent<EmojisController>();
  emojis->Show("Alert", 5);
  StepFrames(1);
  engine::Transform& bubble = emojis->FindEmoji("Alert")->transform();
  // The billboard has to sit on the bubble's own object, since it is that object's forward axis
  // which is compared with the direction to the camera.
  ASSERT_NE(bubble.sceneObject().GetComponent<Billboard>(), nullptr);
  Vec3 toCamera = (cam->transform().Position() - bubble.Position()).Normalized();
  EXPECT_GT(engine::Dot(bubble.Forward(), toCamera), 0.999f);

  engine::SceneObject* runner = MakeObject("Runner");
  auto* body = runner->AddComponent<engine::Rigidbody>();
  // With gravity on, the body would start to fall and gain a velocity, and the standing-still
  // check below would no longer be about a body at rest.
  body->useGravity = false;
  runner->AddComponent<LookToMovement>();
  StepFrames(1);
  EXPECT_EQ(runner->transform().Forward(), Vec3::Forward()) << "standing still: unchanged";
  // One frame has to be enough for the whole quarter turn from +z to +x; a gradual turn would fail
  // the check.
  body->SetVelocity({3, 0, 0});
  StepFrames(1);
  EXPECT_TRUE(engine::ApproxEqual(runner->transform().Forward(), {1, 0, 0}, 1e-3f));
}

// Follows the bot for 2000 frames of 0.05 s, 100 s in all, and checks it at each change of state
// by comparing the state after a frame with the one before it.
TEST_F(DogExtrasTest, TheBotRestsWalksToANearbyPointAndRestsAgain) {
  engine::SceneObject* bot = Spawn("Dogs/DogBot");
  ASSERT_NE(bot, nullptr);
  auto* walker = bot->GetComponent<DogBot>();
  auto* animator = bot->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(walker, nullptr);
  ASSERT_NE(animator, nullptr);
  int walks = 0, longWalks = 0;
  bool sawEachWay[2] = {false, false};
  DogBot::State last = walker->GetState();
  for (int frame = 0; frame < 2000; ++frame) {
    // Taken before the step because the target is chosen during it; the difference is then the
    // offset from where the bot was resting.
    const Vec3 before = bot->transform().Position();
    StepFrames(1);
    if (walker->GetState() == DogBot::State::Walking && last == DogBot::State::Idle) {
      ++walks;
      const Vec3 step = walker->TargetPos() - before;
      // A target lies at most 3 units away along x and 1 along z, with a thousandth to spare for
      // float rounding.
      EXPECT_LE(std::fabs(step.x), 3.001f);
      EXPECT_LE(std::fabs(step.z), 1.001f);
      if (std::fabs(step.x) > 1) ++longWalks;
      if (step.x > 1) sawEachWay[0] = true;
      if (step.x < -1) sawEachWay[1] = true;
      // The animator's speed must change in the same frame as the state, here to the walking speed
      // and on arrival back to 0, or the legs would not match the movement.
      EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), DogBot::kSpeed);
    }
    if (walker->GetState() == DogBot::State::Idle && last == DogBot::State::Walking) {
      // The bot stops within `kArrived` of the target and need not stand exactly on it.
      EXPECT_LT(engine::Distance(bot->transform().Position(), walker->TargetPos()), DogBot::kArrived);
      EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0);
    }
    last = walker->GetState();
  }
  // More than 20 walks in 100 s means under 5 s on average for a walk and its rest, so a bot that
  // got stuck on the way would fail here.
  EXPECT_GT(walks, 20) << "a second of rest between walks";
  EXPECT_GT(longWalks, 0);
  EXPECT_TRUE(sawEachWay[0] && sawEachWay[1]) << "wanders both ways instead of drifting off";
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

}  // namespace
