// The walker from its shipped template: steering relative to the camera through the real input
// module, the debug keys, the pause, cookies and the win.
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "game/rules/game_system.hpp"
#include "game/screens/ui_message.hpp"
#include "tests/game/game_world_fixture.hpp"

using game_world::GameWorldTest;

namespace {

// Drives the walker with key events, game events and the pause flag, then reads the outcome from
// its rigidbody, its animator, the message display and the number of dogs. Hold changes a key's
// state until it is changed again, while TapNextFrame only takes effect in the frame that the
// following StepFrames runs. The walker gets one frame after spawning before its body is fetched
// and a test begins.
class WalkerTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    SpawnWalker();
    StepFrames(1);
    body = walker->GetComponent<engine::Rigidbody>();
  }
  void Hold(engine::Key key, bool down) {
    engine::InputEvent e;
    e.key = key;
    e.down = down;
    input->Apply(e);
  }
  UI_Message* Message() { return engine::SceneObject::FindWithTag("UIMessage")->GetComponent<UI_Message>(); }
  int DogCount() { return static_cast<int>(engine->FindObjectsOfType<Dog>().size()); }
  engine::Rigidbody* body = nullptr;
};

TEST_F(WalkerTest, UpOnTheScreenWalksUpTheCourseAtItsSpeedAndStopsAtOnce) {
  Hold(engine::Key::UpArrow, true);
  StepFrames(10);
  const engine::Vec3 v = body->Velocity();
  EXPECT_NEAR(v.z, 5.0f, 1e-3f);
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  EXPECT_GT(walker->transform().Position().z, 0.5f);
  EXPECT_GT(walker->transform().Forward().z, 0.999f);  // it faces where it walks
  Hold(engine::Key::UpArrow, false);
  StepFrames(1);
  EXPECT_LT(body->Velocity().Length(), 1e-3f);
  auto* animator = walker->sceneObject().GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // The animator's Speed follows the body's actual velocity, so it has to be back at rest in the
  // same frame as the body.
  EXPECT_NEAR(animator->GetFloat("Speed"), body->Velocity().Length(), 1e-4f);

  // Right on the screen is right in the world: the camera looks up the course.
  Hold(engine::Key::RightArrow, true);
  StepFrames(10);
  EXPECT_NEAR(body->Velocity().x, 5.0f, 1e-3f);
  EXPECT_NEAR(animator->GetFloat("Speed"), 5.0f, 1e-3f);
}

TEST_F(WalkerTest, DebugKeysSpawnADogBehindAndShowATestMessage) {
  const int before = DogCount();
  TapNextFrame(engine::Key::D);
  StepFrames(1);
  ASSERT_EQ(DogCount(), before + 1);
  // Taking the last entry as the new dog relies on the list being in order of creation.
  Dog* spawned = engine->FindObjectsOfType<Dog>().back();
  // InitPosition is where the dog was placed, so any step it has taken since does not disturb the
  // expected 3 units behind the walker.
  const engine::Vec3 offset = spawned->InitPosition() - walker->transform().Position();
  EXPECT_NEAR(offset.z, -3.0f, 0.05f);
  EXPECT_NEAR(offset.x, 0.0f, 0.05f);
  TapNextFrame(engine::Key::M);
  StepFrames(1);
  EXPECT_EQ(Message()->_text, "Message test");
}

TEST_F(WalkerTest, PickingUpADogSaysSo) {
  Chain(SpawnDog({0, 0, -2}));
  EXPECT_EQ(Message()->_text, "+1 dog");
}

TEST_F(WalkerTest, WhilePausedNeitherInputNorDebugKeysDoAnything) {
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  game->SetIsPaused(true);
  const int before = DogCount();
  Hold(engine::Key::UpArrow, true);
  TapNextFrame(engine::Key::D);
  StepFrames(10);
  EXPECT_LT(body->Velocity().Length(), 1e-3f);
  EXPECT_EQ(DogCount(), before);
  game->SetIsPaused(false);
  // The up key was pressed during the pause and never released, so walking starts on resume
  // without a new key event.
  StepFrames(2);
  EXPECT_NEAR(body->Velocity().z, 5.0f, 1e-3f);
}

TEST_F(WalkerTest, CountsCookiesAndStopsReadingInputOnceTheLevelIsWon) {
  auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  messenger->Send(CookiePickEvent{});
  messenger->Send(CookiePickEvent{});
  // No frame runs between sending and reading, so the walker must count each cookie within Send
  // itself.
  EXPECT_EQ(walker->Cookies(), 2);
  Hold(engine::Key::UpArrow, true);
  StepFrames(5);
  messenger->Send(LevelSuccessEvent{});
  // The keys are swapped only after the win. Were they still read, the velocity would turn from
  // (0, 0, 5) to about (-5, 0, 0), well outside the 0.2 tolerance below.
  Hold(engine::Key::UpArrow, false);
  Hold(engine::Key::LeftArrow, true);
  StepFrames(5);
  // Input is no longer read; the body keeps its last velocity.
  EXPECT_NEAR(body->Velocity().z, 5.0f, 0.2f);
  EXPECT_NEAR(body->Velocity().x, 0.0f, 0.2f);
}

}  // namespace
