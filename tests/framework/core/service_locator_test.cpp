// The locator's fan-out, readiness, registration and lookup, through the real loop.
#include <gtest/gtest.h>

#include "framework/core/service_locator.hpp"
#include "framework/core/update_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"

using framework_testing::FrameworkTest;
using framework_testing::Journal;
using Tessel::ServiceLocator;
using V = std::vector<std::string>;

namespace locator_test {

// Drives a service locator through real frames and checks what reaches the systems registered with
// it. The recording systems write their calls as label and event into one shared journal, so a
// single comparison covers both which calls came and in what order. The empty subclasses supply
// distinct types to register and a small class tree for lookups by base class. Where a test
// compares the calls of a later moment, it clears the journal first.
class Recording : public Tessel::System {
 public:
  std::string label = "?";
  bool ready = true;
  // The locator's view of this system's readiness; a test flips the flag to hold the start back,
  // or to withdraw it later.
  bool IsReady() const override { return ready; }
  void OnUpdate() override { Note("Update"); }
  void OnLateUpdate() override { Note("Late"); }
  void OnFixedUpdate() override { Note("Fixed"); }
  void _OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "Focus" : "Blur"); }
  void _OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnGameLoaded() override { Note("GameLoaded"); }

 private:
  void Note(const char* what) { Journal().push_back(label + ":" + what); }
};
class Second : public Recording {};  // a second type: the locator holds one system per type
// Two siblings under one base let a lookup by that base match more than one registered system.
class LoaderBase : public Recording {};
class GameLoader : public LoaderBase {};
class OtherLoader : public LoaderBase {};

}  // namespace locator_test

using namespace locator_test;

class Locator : public FrameworkTest {
 protected:
  template <class T>
  T* Add(const std::string& label) {
    // Null when the locator refuses the type, so the label is set only on success and the caller
    // receives the null.
    T* s = ServiceLocator::AddSystem<T>();
    if (s) s->label = label;
    return s;
  }
};

TEST_F(Locator, ReadyFrameSkipsUpdateButLateAndPhysicsRunFromTheFirstFrame) {
  StepPhysicsEveryFrame();
  Add<Recording>("a");
  Add<Second>("b");
  StepFrames(1);
  EXPECT_TRUE(locator->Isready());
  // The locator became ready within this frame, yet no Update line appears: updates begin with the
  // frame after.
  EXPECT_EQ(Journal(), (V{"a:Fixed", "b:Fixed", "a:Late", "b:Late"}));
  Journal().clear();
  StepFrames(1);
  // Calls are grouped by pass and not by system: each pass goes through the whole list before the
  // next one starts.
  EXPECT_EQ(Journal(), (V{"a:Fixed", "b:Fixed", "a:Update", "b:Update", "a:Late", "b:Late"}));
}

TEST_F(Locator, WaitsUntilEverySystemReportsReady) {
  Add<Recording>("a");
  Recording* slow = Add<Second>("b");
  slow->ready = false;
  StepFrames(3);
  EXPECT_FALSE(locator->Isready());
  // Only Update lines are counted, because late calls go on while the locator waits. System a is
  // ready itself but is held back by b.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:Update"), 0);
  slow->ready = true;
  StepFrames(1);
  EXPECT_TRUE(locator->Isready());
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:Update"), 0) << "the ready frame updates nobody";
  slow->ready = false;
  StepFrames(1);
  EXPECT_TRUE(locator->Isready()) << "readiness is never taken back";
  // Exactly one: three waiting frames and the ready frame gave none, and this last frame gave the
  // first, although b says it is not ready again.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:Update"), 1);
}

TEST_F(Locator, WithNoSystemsIsReadyAfterItsFirstFrame) {
  // An empty list does not count as ready until a frame has looked at it.
  EXPECT_FALSE(locator->Isready());
  StepFrames(1);
  EXPECT_TRUE(locator->Isready());
  locator->OnGameLoaded();
  EXPECT_TRUE(Journal().empty());
}

TEST_F(Locator, LookupByBaseClassReturnsTheFirstDerivedSystemInListOrder) {
  Recording* plain = Add<Recording>("plain");
  GameLoader* game = Add<GameLoader>("game");
  OtherLoader* other = Add<OtherLoader>("other");
  ASSERT_TRUE(game && other);
  // Both loaders match the base; game was added first and so wins.
  EXPECT_EQ(ServiceLocator::GetSystem<LoaderBase>(), game);
  EXPECT_EQ(ServiceLocator::GetSystem<OtherLoader>(), other);
  EXPECT_EQ(ServiceLocator::GetSystem<Tessel::System>(), plain);
  EXPECT_EQ(ServiceLocator::GetSystem<Tessel::UpdateSystem>(), nullptr);
}

// Lookups are remembered; each change of the list, and a system destroyed behind the locator's
// back, is seen by the next one.
TEST_F(Locator, ALookupFollowsEveryChangeOfTheList) {
  // This miss is remembered too, so adding a system has to discard it or the next lookup would
  // still return null.
  EXPECT_EQ(ServiceLocator::GetSystem<LoaderBase>(), nullptr);
  GameLoader* game = Add<GameLoader>("game");
  EXPECT_EQ(ServiceLocator::GetSystem<LoaderBase>(), game) << "added after a lookup found nothing";
  OtherLoader* other = Add<OtherLoader>("other");
  EXPECT_EQ(ServiceLocator::GetSystem<LoaderBase>(), game);
  // Destroys the object directly instead of going through RemoveSystem, so a remembered pointer
  // would dangle unless the lookup notices. The step is needed because Destroy takes effect at the
  // end of the frame.
  engine::Destroy(&game->sceneObject());
  StepFrames(1);
  EXPECT_EQ(ServiceLocator::GetSystem<LoaderBase>(), other) << "the first found was destroyed";
  EXPECT_EQ(ServiceLocator::GetSystem<GameLoader>(), nullptr);
  // No frame is stepped after this: removal has to show in the very next lookup, before the object
  // is really destroyed.
  ServiceLocator::RemoveSystem<OtherLoader>();
  EXPECT_EQ(ServiceLocator::GetSystem<LoaderBase>(), nullptr);
  auto* loose = MakeObject("Loose")->AddComponent<GameLoader>();
  EXPECT_EQ(ServiceLocator::AddSystem(loose), loose);
  EXPECT_EQ(ServiceLocator::GetSystem<LoaderBase>(), loose);
}

TEST_F(Locator, AddSystemCreatesANamedChildOfTheLocatorAndRefusesDuplicates) {
  auto* update = ServiceLocator::AddSystem<Tessel::UpdateSystem>();
  ASSERT_NE(update, nullptr);
  // The child is named after the class, without its namespace.
  EXPECT_EQ(update->sceneObject().Name(), "UpdateSystem");
  EXPECT_EQ(update->transform().Parent(), &locator->transform());
  Add<GameLoader>("game");
  const int children = locator->transform().ChildCount();

  EXPECT_EQ(ServiceLocator::AddSystem<Tessel::UpdateSystem>(), nullptr);
  // The duplicate check covers derived classes as well: the registered GameLoader already fills
  // the place of LoaderBase.
  EXPECT_EQ(ServiceLocator::AddSystem<LoaderBase>(), nullptr) << "a registered system derives from it";
  auto* loose = MakeObject("Loose")->AddComponent<GameLoader>();
  EXPECT_EQ(ServiceLocator::AddSystem(loose), nullptr);

  EXPECT_EQ(log->Messages(engine::LogLevel::Error),
            (V{"The System UpdateSystem is already created", "The System LoaderBase is already created",
               "The System GameLoader is already created"}));
  // A refused add must not leave an empty child object behind.
  EXPECT_EQ(locator->transform().ChildCount(), children);
  EXPECT_EQ(locator->Systems().size(), 2u);
}

TEST_F(Locator, AddingAnExistingSystemLeavesItsObjectInPlace) {
  auto* loose = MakeObject("Loose")->AddComponent<GameLoader>();
  EXPECT_EQ(ServiceLocator::AddSystem(loose), loose);
  // Still without a parent: only systems that the locator creates itself are placed under it.
  EXPECT_EQ(loose->transform().Parent(), nullptr);
  EXPECT_EQ(ServiceLocator::GetSystem<LoaderBase>(), loose);
}

TEST_F(Locator, RemoveSystemUnregistersAndDestroysItsObjectAtTheEndOfTheFrame) {
  Add<Recording>("a");
  GameLoader* game = Add<GameLoader>("game");
  // The Ref tests false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::SceneObject> holder = &game->sceneObject();
  // Removal by base class finds the derived GameLoader and leaves the plain Recording registered.
  ServiceLocator::RemoveSystem<LoaderBase>();
  EXPECT_EQ(ServiceLocator::GetSystem<GameLoader>(), nullptr);
  EXPECT_TRUE(holder) << "destruction waits for the end of the frame";
  StepFrames(1);
  EXPECT_FALSE(holder);
  EXPECT_EQ(locator->Systems().size(), 1u);
}

TEST_F(Locator, FocusAndPauseReachEverySystemInOrder) {
  Add<Recording>("a");
  Add<Second>("b");
  StepFrames(1);
  Journal().clear();
  engine->SetApplicationFocus(false);
  engine->SetApplicationPaused(true);
  // No frame is stepped after the two engine calls, so the events are passed on at once. Each
  // event reaches the whole list before the next begins.
  EXPECT_EQ(Journal(), (V{"a:Blur", "b:Blur", "a:Pause", "b:Pause"}));
}

TEST_F(Locator, AfterTheLocatorIsDestroyedLookupsAreEmptyAndNothingIsCreated) {
  Add<Recording>("a");
  // The recording system is a child of the locator and goes with it, so any component found at the
  // end would have been made by the calls below.
  engine->Destroy(&locator->sceneObject());
  StepFrames(1);
  EXPECT_FALSE(ServiceLocator::IsAlive());
  EXPECT_EQ(ServiceLocator::GetSystem<Recording>(), nullptr);
  EXPECT_EQ(ServiceLocator::AddSystem<Tessel::UpdateSystem>(), nullptr);
  EXPECT_TRUE(engine->FindObjectsOfType<engine::Component>(true).empty()) << "no fresh locator, no system";
}

TEST_F(Locator, InstanceFindsTheSceneLocatorOrMakesASurvivingOne) {
  EXPECT_EQ(ServiceLocator::Instance(), locator);
  engine->DestroyImmediate(&locator->sceneObject());
  // Asking for the instance directly, with no locator left in the scene, builds a new one.
  ServiceLocator* made = ServiceLocator::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(ServiceLocator::IsAlive());
  EXPECT_EQ(made->sceneObject().Name(), "(singleton) Tessel.ServiceLocator");
  EXPECT_EQ(made->sceneObject().GetScene(), engine->SurvivorScene());
  StepFrames(1);
  EXPECT_TRUE(made->Isready());
}

TEST_F(Locator, ASecondLocatorIsAnErrorAndTheFirstFoundIsUsed) {
  // The fixture's locator goes first, so that the two made below are the only ones to be found.
  engine->DestroyImmediate(&locator->sceneObject());
  auto* first = MakeObject("First")->AddComponent<ServiceLocator>();
  auto* second = MakeObject("Second")->AddComponent<ServiceLocator>();
  EXPECT_EQ(ServiceLocator::Instance(), first);
  EXPECT_EQ(log->Messages(engine::LogLevel::Error),
            (V{"[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
               "the scene might fix it."}));
  // When a locator goes away, the service may be marked as ended only if it was the one in use.
  engine->DestroyImmediate(&second->sceneObject());
  EXPECT_TRUE(ServiceLocator::IsAlive()) << "a stray duplicate going away does not end the service";
  EXPECT_EQ(ServiceLocator::Instance(), first);
}

TEST(ServiceLocatorWithoutEngine, LookupsFindNothingAndDoNotCrash) {
  // The precondition of this test: it uses no engine fixture, and an engine left over from
  // elsewhere would make the checks below meaningless.
  ASSERT_EQ(engine::Engine::Instance(), nullptr);
  EXPECT_EQ(Tessel::ServiceLocator::GetSystem<Tessel::UpdateSystem>(), nullptr);
  EXPECT_EQ(Tessel::ServiceLocator::AddSystem<Tessel::UpdateSystem>(), nullptr);
  // Returns nothing to compare; the test passes if the call comes back.
  Tessel::ServiceLocator::RemoveSystem<Tessel::UpdateSystem>();
}
