// Following: the leash-break distance, braking and coasting in both movement types, and the
// Breadcrumbs game mode, on real dogs, links and physics.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "game/dogs/dog_states.hpp"
#include "game/dogs/simple_leash.hpp"
#include "tests/game/game_world_fixture.hpp"

using game_world::GameWorldTest;

namespace {

class FollowTest : public GameWorldTest {
 protected:
  void HoldKey(engine::Key key, bool down) {
    engine::InputEvent e;
    e.key = key;
    e.down = down;
    input->Apply(e);
  }
};

TEST_F(FollowTest, TheLeashBreaksBeyondEightUnits) {
  engine::PhysicsWorld::Get().SetGravity({});  // nothing but the chain moves anyone
  SpawnWalker({0, 1, 0});
  Dog* stays = SpawnDog({8.0f, 1, 0});
  StepFrames(1);
  Chain(stays);
  StepFrames(1);
  EXPECT_EQ(walker->DogsCount(), 1);
  EXPECT_TRUE(stays->Fsm()->GetCurrentStateType() == typeid(FollowStateDog));

  Dog* leaves = SpawnDog({0, 1, -8.01f});
  StepFrames(1);
  walker->RemoveDog(stays);
  stays->Trigger(Dog::SCARE_EVENT);
  Chain(leaves);
  StepFrames(1);
  EXPECT_EQ(walker->DogsCount(), 0);
  EXPECT_TRUE(leaves->Fsm()->GetCurrentStateType() == typeid(EscapeStateDog));
  EXPECT_EQ(counter->removed, 2);
}

TEST_F(FollowTest, BreadcrumbMovementWalksUpToAStandingWalkerAndCoastsToAStop) {
  ASSERT_EQ(settings->dogConfig.movementType, Dog::MovementType::Breadcrumbs);
  SpawnWalker();
  Dog* dog = SpawnDog({0, 0, -6});
  StepFrames(1);
  Chain(dog);
  const auto& cfg = settings->dogConfig;
  const float room = 1.25f * cfg.distanceToParent;
  float previous = 0;
  bool sawBraking = false;
  for (int frame = 0; frame < 240; ++frame) {
    StepFrames(1);
    // A standing walker keeps one crumb where it stands, and adds none.
    EXPECT_LE(walker->FollowPoints()[0]->BreadcrumbsCount(), 1);
    const float speed = Speed(dog);
    EXPECT_LE(speed, cfg.maxSpeed + 1e-3f);
    const float gap = engine::Distance(walker->transform().Position(), dog->transform().Position());
    // The dog heads for the walker and brakes, 10 % a frame.
    if (previous > 0.5f && speed < previous - 0.05f) {
      EXPECT_NEAR(speed, previous * 0.9f, 0.02f) << "frame " << frame;
      sawBraking = true;
    }
    previous = speed;
    EXPECT_GT(gap, 0.6f) << "frame " << frame;
  }
  EXPECT_TRUE(sawBraking);
  EXPECT_LT(Speed(dog), 0.05f);
  const float gap = engine::Distance(walker->transform().Position(), dog->transform().Position());
  EXPECT_LT(gap, room + 1.0f);
}

TEST_F(FollowTest, BreadcrumbMovementAcceleratesWhileLaggingBehindAMovingWalker) {
  SpawnWalker();
  Dog* dog = SpawnDog({0, 0, -1.5f});
  StepFrames(1);
  Chain(dog);
  HoldKey(engine::Key::UpArrow, true);
  StepFrames(120);
  const auto& crumbs = walker->FollowPoints()[0]->Breadcrumbs();
  ASSERT_GE(crumbs.size(), 2u);
  for (size_t i = 1; i < crumbs.size(); ++i) EXPECT_GT(engine::Distance(crumbs[i - 1], crumbs[i]), 0.5f);
  // Keeping up with the walker's 5 units per second, a little over its keep-distance behind.
  EXPECT_NEAR(Speed(dog), 5.0f, 1.0f);
  const float gap = engine::Distance(walker->transform().Position(), dog->transform().Position());
  EXPECT_GT(gap, 1.0f);
  EXPECT_LT(gap, 4.0f);
  HoldKey(engine::Key::UpArrow, false);
  StepFrames(180);
  EXPECT_LT(Speed(dog), 0.05f);
}

TEST_F(FollowTest, DirectMovementBrakesHardInsideTheStopDistance) {
  settings->dogConfig.movementType = Dog::MovementType::Direct;
  const auto& cfg = settings->dogConfig;
  SpawnWalker();
  Dog* dog = SpawnDog({0, 0, -6});
  StepFrames(1);
  Chain(dog);
  float previous = 0;
  bool sawBraking = false;
  const float dt = frameTime;
  for (int frame = 0; frame < 240; ++frame) {
    StepFrames(1);
    const float speed = Speed(dog);
    const float gap = engine::Distance(walker->transform().Position(), dog->transform().Position());
    if (gap <= cfg.stopDistance && previous > 0) {
      EXPECT_NEAR(speed, std::max(0.0f, previous - 3 * cfg.acceleration * dt), 0.02f) << "frame " << frame;
      sawBraking = true;
    }
    previous = speed;
  }
  EXPECT_TRUE(sawBraking);
  EXPECT_LT(Speed(dog), 0.05f);
  const float gap = engine::Distance(walker->transform().Position(), dog->transform().Position());
  EXPECT_GT(gap, 0.6f);
  EXPECT_LT(gap, cfg.stopDistance + 0.1f);
}

TEST_F(FollowTest, BreadcrumbsModeHoldsTheChainWhileTheWalkerMovesAndClearsReachedMarks) {
  settings->gameMode = GameSettings::GameMode::Breadcrumbs;
  SpawnWalker();
  Dog* dog = SpawnDog({0, 0, -1.5f});
  StepFrames(1);
  Chain(dog);
  EXPECT_FALSE(dog->sceneObject().Children().empty());
  SteeringFollowPoint* own = walker->FollowPoints()[0].Get();
  const engine::Vec3 start = dog->transform().Position();
  HoldKey(engine::Key::UpArrow, true);
  StepFrames(60);
  EXPECT_LT(Speed(dog), 0.01f);
  EXPECT_LT(engine::Distance(dog->transform().Position(), start), 0.05f);
  const int crumbs = own->BreadcrumbsCount();
  ASSERT_GE(crumbs, 5);
  ASSERT_EQ(static_cast<int>(own->BreadcrumbMarks().size()), crumbs);
  for (const auto& mark : own->BreadcrumbMarks()) EXPECT_TRUE(mark);

  // Space holds the chain as well, with the walker stopped.
  HoldKey(engine::Key::UpArrow, false);
  HoldKey(engine::Key::Space, true);
  StepFrames(30);
  EXPECT_LT(Speed(dog), 0.01f);
  EXPECT_EQ(own->BreadcrumbsCount(), crumbs);

  // Released: the dog walks the marked path and every reached crumb's mark goes.
  HoldKey(engine::Key::Space, false);
  StepFrames(240);
  EXPECT_LT(own->BreadcrumbsCount(), crumbs - 3);
  EXPECT_EQ(own->BreadcrumbMarks().size(), static_cast<size_t>(own->BreadcrumbsCount()));
  EXPECT_GT(dog->transform().Position().z, start.z + 3);
}

// Something solid between a chained dog and a standing walker: a bench-sized box across the
// walker's way (it walked through where the box now stands, as a view edge moves up with the
// camera; the Breadcrumbs mode holds the dog while the walker walks), or straight between them
// with no way walked yet. The dog must get round it and close up instead of pressing into it
// for good.
struct SolidBetween {
  const char* name;
  bool walkFirst;  // the walker walks up through the box's place before the box is there
  float boxX;      // an off-centre box is passed by its near end
  friend void PrintTo(const SolidBetween& c, std::ostream* os) { *os << c.name; }
};

class FollowRoundTest : public FollowTest, public testing::WithParamInterface<SolidBetween> {};

TEST_P(FollowRoundTest, AChainedDogGetsRoundSomethingSolidBetweenItAndTheWalker) {
  const SolidBetween& c = GetParam();
  for (const char* wall : {"Plane 0", "Plane 1"})
    if (engine::SceneObject* o = engine->FindObject(wall)) engine->DestroyImmediate(o);
  if (c.walkFirst) settings->gameMode = GameSettings::GameMode::Breadcrumbs;
  SpawnWalker({0, 0, c.walkFirst ? -4.0f : 0.0f});
  Dog* dog = SpawnDog({0, 0, -6});
  StepFrames(1);
  Chain(dog);
  if (c.walkFirst) {
    HoldKey(engine::Key::UpArrow, true);
    StepFrames(48);  // 0.8 s: four units up
    HoldKey(engine::Key::UpArrow, false);
    ASSERT_GT(walker->FollowPoints()[0]->BreadcrumbsCount(), 5);
  }
  StepFrames(1);
  const engine::Vec3 w = walker->transform().Position();
  const engine::Vec3 d = dog->transform().Position();
  ASSERT_GT(w.z - d.z, 3.0f);
  engine::SceneObject* box = engine->CreateObject("Bench");
  box->transform().SetPosition({c.boxX, 0.5f, (w.z + d.z) / 2});
  box->AddComponent<engine::BoxCollider>()->size = {2.0f, 1.0f, 0.4f};

  const float room = 1.25f * settings->dogConfig.distanceToParent;
  float gap = 0;
  for (int frame = 0; frame < 300; ++frame) {  // 5 s
    StepFrames(1);
    gap = engine::Distance(walker->transform().Position(), dog->transform().Position());
    if (gap < room + 0.5f) break;
  }
  const engine::Vec3 at = dog->transform().Position();
  EXPECT_LT(gap, room + 0.5f) << "still " << gap << " from the walker, at x " << at.x << " z " << at.z;
  EXPECT_GT(at.z, box->transform().Position().z);
  EXPECT_EQ(walker->DogsCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Solids, FollowRoundTest,
                         testing::Values(SolidBetween{"AcrossTheWalkedWay", true, 0.0f},
                                         SolidBetween{"HeadOnNothingWalked", false, 0.0f},
                                         SolidBetween{"OffCentre", false, 0.4f}),
                         [](const testing::TestParamInfo<SolidBetween>& info) { return std::string(info.param.name); });

TEST_F(FollowTest, LeashesShowOnlyInLeashMode) {
  SpawnWalker();
  Dog* leashed = SpawnDog({0, 0, -2});
  StepFrames(1);
  Chain(leashed);
  StepFrames(2);
  SimpleLeash* leash = leashed->sceneObject().GetComponentInChildren<SimpleLeash>(true);
  ASSERT_NE(leash, nullptr);
  EXPECT_TRUE(leash->sceneObject().ActiveInHierarchy());
  // Stretched from the dog to the walker, at its height.
  const float gap = engine::Distance(walker->transform().Position(), leashed->transform().Position());
  EXPECT_NEAR(leash->transform().LocalScale().z, gap, 0.2f);

  settings->gameMode = GameSettings::GameMode::Breadcrumbs;
  Dog* free = SpawnDog({3, 0, -2});
  StepFrames(1);
  Chain(free);
  EXPECT_FALSE(free->sceneObject().GetComponentInChildren<SimpleLeash>(true)->sceneObject().ActiveSelf());
  walker->RemoveDog(leashed);
  EXPECT_FALSE(leash->sceneObject().ActiveSelf());
}

}  // namespace
