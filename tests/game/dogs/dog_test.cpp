// The dog component on the shipped templates: pick-up through the trigger volume, hits by
// killing obstacles, the rise cap, skins and the dog factory.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/box_collider.hpp"
#include "framework/core/finite_state_machine.hpp"
#include "game/dogs/dog_factory.hpp"
#include "game/dogs/dog_states.hpp"
#include "game/dogs/emojis_controller.hpp"
#include "game/dogs/model_skin.hpp"
#include "game/world/obstacle.hpp"
#include "tests/game/game_world_fixture.hpp"

using game_world::GameWorldTest;

namespace {

bool InState(Dog* dog, const std::type_info& state) { return dog->Fsm()->GetCurrentStateType() == std::type_index(state); }

class DogTest : public GameWorldTest {
 protected:
  // Walks the walker along +z with the up arrow held for the given frames.
  void WalkForward(int frames) {
    // The key counts as held from the press until the release is applied, so one event covers all
    // the frames between. The extra frame at the end lets the game see the release before the test
    // goes on.
    engine::InputEvent down;
    down.key = engine::Key::UpArrow;
    input->Apply(down);
    StepFrames(frames);
    engine::InputEvent up;
    up.key = engine::Key::UpArrow;
    up.down = false;
    input->Apply(up);
    StepFrames(1);
  }
  // A moving car-like body tagged "Enemy" that drives into the dog along -x.
  engine::SceneObject* Car(const engine::Vec3& at, ObstacleType type) {
    // The car does not move by itself; DriveInto places it. The box is 1.4 high, so a centre at
    // height 0.7 puts its underside on the ground.
    engine::SceneObject* car = engine->CreateObject("Car");
    car->SetTag("Enemy");
    car->transform().SetPosition(at);
    car->AddComponent<engine::BoxCollider>()->size = {1.8f, 1.4f, 1.8f};
    auto* body = car->AddComponent<engine::Rigidbody>();
    // A kinematic body is neither pulled down by gravity nor pushed away by the dog, so it stays
    // exactly where the test puts it.
    body->isKinematic = true;
    car->AddComponent<Obstacle>()->obstacleType = type;
    return car;
  }
  // The car is set down on the dog instead of driving up to it. Three frames give physics time to
  // report the contact, and parking it far off afterwards ends that contact, so the next call
  // makes a new hit.
  void DriveInto(engine::SceneObject* car, Dog* dog) {
    car->transform().SetPosition(dog->transform().Position() + engine::Vec3{0, 0.7f, 0});
    StepFrames(3);
    car->transform().SetPosition({50, 0.7f, 50});
    StepFrames(3);
  }
};

TEST_F(DogTest, ANewDogWaitsIdleAndInvulnerable) {
  SpawnWalker();
  Dog* dog = SpawnDog({0, 0, 5});
  StepFrames(1);
  EXPECT_TRUE(InState(dog, typeid(IdleStateDog)));
  EXPECT_EQ(dog->State(), Dog::DogState::Idle);
  EXPECT_TRUE(dog->IsInvulnerable());
  EXPECT_TRUE(dog->IsAlive());
  EXPECT_EQ(dog->Lifes(), settings->dogLifes);
  EXPECT_TRUE(dog->LinkMark()->ActiveInHierarchy());
  const float s = dog->transform().LocalScale().x;
  // The variation only makes dogs smaller: with 0.1 the scale would lie between 0.9 and 1. The
  // margin is for float rounding.
  EXPECT_GE(s, 1 - settings->dogConfig.sizeVariation - 1e-5f);
  EXPECT_LE(s, 1.0f);
}

TEST_F(DogTest, TheWalkerPicksUpAnIdleDogByWalkingIntoIt) {
  SpawnWalker();
  Dog* dog = SpawnDog({0, 0, 3});
  StepFrames(2);
  // At 5 units a second, 40 frames are about 3.3 units, enough to reach the dog 3 units ahead.
  WalkForward(40);
  EXPECT_EQ(walker->DogsCount(), 1);
  EXPECT_TRUE(InState(dog, typeid(FollowStateDog)));
  EXPECT_EQ(dog->State(), Dog::DogState::Following);
  EXPECT_FALSE(dog->IsInvulnerable());
  ASSERT_NE(dog->Emojis()->VisibleEmoji(), nullptr);
  EXPECT_EQ(dog->Emojis()->VisibleEmoji()->Id(), "Happy");
  EXPECT_EQ(counter->added, 1);
}

TEST_F(DogTest, OnlyTheWalkerPicksUpAndOnlyFromIdle) {
  // The walker starts 20 units away, so a pick-up in the first half could only be caused by the
  // other dog.
  SpawnWalker({20, 0, 0});
  Dog* dog = SpawnDog({0, 0, 0});
  Dog* other = SpawnDog({0, 0, -6});
  StepFrames(2);
  // Another dog running through the volume is not the walker.
  other->Body()->SetPosition({0, 0, -0.5f});
  StepFrames(5);
  EXPECT_EQ(walker->DogsCount(), 0);
  EXPECT_TRUE(InState(dog, typeid(IdleStateDog)));

  // A scared dog, touched by the walker, stays out of the chain.
  other->Body()->SetPosition({0, 0, -30});
  // No frame may pass between chaining and removing: the walker is 20 units off, far beyond the
  // eight at which the leash breaks.
  Chain(dog);
  walker->RemoveDog(dog);
  dog->Trigger(Dog::SCARE_EVENT);
  ASSERT_TRUE(InState(dog, typeid(EscapeStateDog)));
  walker->GetComponent<engine::Rigidbody>()->SetPosition(dog->transform().Position());
  // Five frames are less than a tenth of a second, well within the one second an escape lasts at
  // least, so the dog is still escaping while they touch.
  StepFrames(5);
  EXPECT_EQ(walker->DogsCount(), 0);
  EXPECT_TRUE(InState(dog, typeid(EscapeStateDog)));
}

TEST_F(DogTest, AKillingHitScaresADogWithLivesLeftAndSendsAwayOneWithout) {
  // The count has to be set before the dog is made, because a new dog starts with the number of
  // lives in the settings.
  settings->dogLifes = 2;
  SpawnWalker({0, 0, 4});
  Dog* dog = SpawnDog({0, 0, 0});
  StepFrames(1);
  Chain(dog);
  StepFrames(1);
  engine::SceneObject* car = Car({50, 0.7f, 50}, ObstacleType::Kill);

  DriveInto(car, dog);
  // The car touches the dog for three frames but costs it one life, from 2 to 1, since the scare
  // makes it invulnerable at once.
  EXPECT_EQ(dog->Lifes(), 1);
  EXPECT_TRUE(dog->IsAlive());
  EXPECT_TRUE(InState(dog, typeid(EscapeStateDog)));
  EXPECT_EQ(walker->DogsCount(), 0);
  EXPECT_EQ(counter->removed, 1);
  ASSERT_NE(dog->Emojis()->VisibleEmoji(), nullptr);
  EXPECT_EQ(dog->Emojis()->VisibleEmoji()->Id(), "Alert");
  // Escaping dogs are invulnerable: a second hit now changes nothing.
  DriveInto(car, dog);
  EXPECT_EQ(dog->Lifes(), 1);

  // Back to idle (after at most four seconds), picked up again, hit again: gone for good.
  StepFrames(300);
  // 300 frames are 5 s, longer than the longest escape. The dog must be idle here, or chaining it
  // again would not start from the normal state.
  ASSERT_TRUE(InState(dog, typeid(IdleStateDog)));
  Chain(dog);
  StepFrames(1);
  DriveInto(car, dog);
  EXPECT_EQ(dog->Lifes(), 0);
  EXPECT_FALSE(dog->IsAlive());
  EXPECT_TRUE(InState(dog, typeid(DeathStateDog)));
  EXPECT_EQ(dog->State(), Dog::DogState::Death);
  EXPECT_EQ(counter->died, 1);
  // The counter runs over the whole test: one removal for the scare and one for the final hit,
  // while only the latter counts as a death.
  EXPECT_EQ(counter->removed, 2);
  EXPECT_EQ(walker->DogsCount(), 0);
  // A dog running away is switched off after 5 s; 320 frames are about 5.3 s.
  StepFrames(320);
  EXPECT_FALSE(dog->sceneObject().ActiveSelf());
}

TEST_F(DogTest, HarmlessHitsChangeNothing) {
  SpawnWalker({0, 0, 4});
  Dog* idle = SpawnDog({-5, 0, 0});
  Dog* chained = SpawnDog({2, 0, 3});
  StepFrames(1);
  Chain(chained);
  StepFrames(1);
  // The two hits are harmless for different reasons: here the dog can be hurt but the obstacle
  // does not kill, and in the next the obstacle kills but the idle dog is invulnerable.
  DriveInto(Car({50, 0.7f, 50}, ObstacleType::Normal), chained);
  DriveInto(Car({50, 0.7f, -50}, ObstacleType::Kill), idle);
  // This test leaves the settings alone and they give one life, so a single hit that counted would
  // send the dog away.
  EXPECT_EQ(chained->Lifes(), 1);
  EXPECT_EQ(idle->Lifes(), 1);
  EXPECT_TRUE(InState(chained, typeid(FollowStateDog)));
  EXPECT_TRUE(InState(idle, typeid(IdleStateDog)));
  EXPECT_EQ(counter->removed, 0);

  // The debug key I makes a chained dog invulnerable.
  TapNextFrame(engine::Key::I);
  StepFrames(1);
  EXPECT_TRUE(chained->IsInvulnerable());
  // The same dog now meets a killing car, so only the invulnerability switched on by the key keeps
  // it in the chain.
  DriveInto(Car({-50, 0.7f, 50}, ObstacleType::Kill), chained);
  EXPECT_EQ(chained->Lifes(), 1);
  EXPECT_TRUE(InState(chained, typeid(FollowStateDog)));
}

TEST_F(DogTest, ASavedDogLeavesTheChainForGoodAndIsAnnouncedOnce) {
  SpawnWalker();
  Dog* saved = SpawnDog({0, 0, -2});
  Dog* behind = SpawnDog({0, 0, -4});
  StepFrames(1);
  Chain(behind);
  Chain(saved);
  saved->SavedAtHome();
  EXPECT_EQ(counter->saved, 1);
  EXPECT_EQ(counter->removed, 1);
  EXPECT_TRUE(InState(saved, typeid(GoToHomeState)));
  EXPECT_EQ(saved->State(), Dog::DogState::AtHome);
  EXPECT_TRUE(saved->IsInvulnerable());
  EXPECT_FALSE(saved->LinkMark()->ActiveSelf());
  // Saving one dog must leave the other chained; a chain emptied as a whole would fail here.
  EXPECT_EQ(ChainOrder(), (std::vector<Dog*>{behind}));
  // No way out: a dog at home is not scared back.
  saved->Trigger(Dog::SCARE_EVENT);
  EXPECT_TRUE(InState(saved, typeid(GoToHomeState)));
}

TEST_F(DogTest, RisingIsCappedFallingIsNot) {
  // The dog starts in the air so that the ground does not alter its speed during the few frames
  // measured.
  Dog* dog = SpawnDog({0, 5, 0});
  StepFrames(1);
  dog->Body()->SetVelocity({1, 7, 0});
  StepFrames(2);
  EXPECT_LE(dog->Body()->Velocity().y, 5.0f);
  // The cap cuts the upward speed from 7 to at most 5 but has to leave the sideways speed alone.
  EXPECT_NEAR(dog->Body()->Velocity().x, 1.0f, 0.05f);
  dog->Body()->SetPosition({0, 30, 0});
  dog->Body()->SetVelocity({0, -12, 0});
  StepFrames(2);
  // Gravity adds to the 12 units a second already there, so the fall must be faster than at the
  // start. A limit applied in both directions would show up here.
  EXPECT_LT(dog->Body()->Velocity().y, -12.0f);
}

class DogFactoryTest : public GameWorldTest {
 protected:
  DogFactory* Factory() { return engine->Content().LoadAsset<DogFactory>("Data/DogFactory"); }
};

TEST_F(DogFactoryTest, ASkinIndexIsInPlaceBeforeTheModelIsMade) {
  ASSERT_NE(Factory(), nullptr);
  for (int skin = 0; skin < 4; ++skin) {
    Dog* dog = Factory()->Create(DogBreed::Corgi, skin);
    ASSERT_NE(dog, nullptr);
    ModelSkin* modelSkin = dog->Skin();
    // No frame is stepped after Create, so the index and the model must both be ready when it
    // returns.
    EXPECT_EQ(modelSkin->GetSkinIndex(), skin);
    ASSERT_NE(modelSkin->Skin(), nullptr);
    // Exactly one model under the dog, the one of that index.
    int models = 0;
    // Children are compared by pointer, so the count is 1 only if the model hangs directly under
    // the dog.
    for (auto& child : dog->sceneObject().Children())
      if (child.get() == modelSkin->Skin()) ++models;
    EXPECT_EQ(models, 1);
    const char* names[] = {"CorgiRed", "CorgiFawn", "CorgiSable", "CorgiTri"};
    // The order of the names is the order of the skin indices, and an instantiated template has
    // "(Clone)" added to its name: skin 2 gives "CorgiSable(Clone)".
    EXPECT_EQ(modelSkin->Skin()->Name(), std::string(names[skin]) + "(Clone)");
    EXPECT_EQ(dog->Breed(), DogBreed::Corgi);
  }
}

TEST_F(DogFactoryTest, WithoutASkinTheTemplateChoosesAtRandom) {
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    // A skin of -1 means that no choice is made by the caller, so the index must come out between
    // 0 and 3.
    Dog* dog = Factory()->Create(DogBreed::Corgi, -1);
    ASSERT_NE(dog, nullptr);
    const int index = dog->Skin()->GetSkinIndex();
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 4);
    seen.insert(index);
  }
  // With four equally likely skins, 40 dogs showing only two of them or fewer is practically
  // impossible, while asking for three leaves room for chance.
  EXPECT_GE(seen.size(), 3u);
}

TEST_F(DogFactoryTest, AMissingBreedIsAnErrorLineAndNoDog) {
  // The log is emptied first, so the line found below must come from this call.
  log->Clear();
  // The value 7 stands for a breed the factory has no entry for; it must return null and not fall
  // back to another breed.
  EXPECT_EQ(Factory()->Create(static_cast<DogBreed>(7), 0), nullptr);
  EXPECT_TRUE(log->Contains("Dog breed does not exist"));
}

}  // namespace
