// The ordered update dispatcher: order, filters, deferred registration and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "framework/core/script_execution_order.hpp"
#include "framework/core/time.hpp"
#include "framework/core/update_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using framework_testing::FrameworkTest;
using framework_testing::Journal;
using Tessel::BaseComponent;
using Tessel::ServiceLocator;
using Tessel::UpdateSystem;
using V = std::vector<std::string>;

namespace update_test {

// Runs probe components through the update dispatcher in real frames and compares the exact calls
// they receive. A probe notes its calls in the shared journal and can then run one planted action,
// which lets a test create or destroy components in the middle of a pass. The fixture registers
// the dispatcher, gets the locator's ready frame out of the way and builds probes with all three
// flags set. Frame clears the journal, steps once and returns what was noted.
class Probe : public BaseComponent {
 public:
  std::string label = "?";
  float lastDelta = -1;
  // What the probe does once, in its next frame or late pass, after noting the call.
  std::function<void()> onUpdate, onLate;
  void OnUpdate(float deltaTime) override {
    lastDelta = deltaTime;
    Journal().push_back(label + ":Update");
    // The action moves into a local and the field is emptied before the call, so it runs once and
    // does not depend on the field while running.
    if (auto action = std::exchange(onUpdate, nullptr)) action();
  }
  void OnFixedUpdate() override { Journal().push_back(label + ":Fixed"); }
  void OnLateUpdate() override {
    Journal().push_back(label + ":Late");
    if (auto action = std::exchange(onLate, nullptr)) action();
  }
};
class Order2 : public Probe {};
class Order5 : public Probe {};
class Order5Child : public Order5 {};
class Order7Child : public Order5 {};

}  // namespace update_test

using namespace update_test;

PAWTRAIL_REFLECT(update_test::Probe, "UpdateTest.Probe") { t.Base<BaseComponent>(); }
PAWTRAIL_REFLECT(update_test::Order2, "UpdateTest.Order2") { t.Base<Probe>(); }
PAWTRAIL_REFLECT(update_test::Order5, "UpdateTest.Order5") { t.Base<Probe>(); }
PAWTRAIL_REFLECT(update_test::Order5Child, "UpdateTest.Order5Child") { t.Base<Order5>(); }
PAWTRAIL_REFLECT(update_test::Order7Child, "UpdateTest.Order7Child") { t.Base<Order5>(); }
// Probe has no entry and runs at 0. Order5Child has none either and takes 5 from its base, while
// Order7Child replaces the inherited 5 with its own 7.
TESSEL_EXECUTION_ORDER(update_test::Order2, 2);
TESSEL_EXECUTION_ORDER(update_test::Order5, 5);
TESSEL_EXECUTION_ORDER(update_test::Order7Child, 7);

class Updates : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    updates = ServiceLocator::AddSystem<UpdateSystem>();
    // Without this step the first Frame of a test would contain no Update lines.
    StepFrames(1);  // the locator's ready frame
  }
  template <class T = Probe>
  T* Make(const std::string& label, int layer = 0) {
    engine::SceneObject* o = MakeObject(label);
    o->SetLayer(layer);
    T* p = o->AddComponent<T>();
    p->label = label;
    // The flags choose the passes that call the probe; a test that wants fewer clears them
    // afterwards.
    p->updateable = p->fixedUpdateable = p->lateUpdateable = true;
    return p;
  }
  V Frame() {
    Journal().clear();
    StepFrames(1);
    // Returned as a copy, so a later Frame can clear the journal without touching an earlier
    // result.
    return Journal();
  }
  UpdateSystem* updates = nullptr;
};

TEST_F(Updates, ComponentsRunByExecutionOrderThenRegistrationOrder) {
  Make<Order5>("five");
  Make("zero1");
  Make<Order5Child>("five-inherited");
  Make<Order2>("two");
  Make<Order7Child>("seven-own");
  Make("zero2");
  const std::pair<const char*, int> orders[] = {{"five", 5}, {"zero1", 0}, {"five-inherited", 5},
                                                {"two", 2},  {"seven-own", 7}, {"zero2", 0}};
  for (auto [name, order] : orders)
    EXPECT_EQ(engine->FindObject(name)->GetComponent<Probe>()->ExecutionOrder(), order) << name;

  V frame = Frame();
  V updatesOnly;
  // ":Update" is 7 characters long, so "five:Update" becomes "five"; the late lines are dropped.
  for (auto& line : frame)
    if (line.ends_with(":Update")) updatesOnly.push_back(line.substr(0, line.size() - 7));
  // Sorted by order 0, 0, 2, 5, 5, 7. Equal orders keep the sequence of registration, so zero1
  // precedes zero2, and five precedes five-inherited.
  EXPECT_EQ(updatesOnly, (V{"zero1", "zero2", "two", "five", "five-inherited", "seven-own"}));
  EXPECT_EQ(updates->Count(), 6);
}

TEST_F(Updates, InactiveOrDisabledComponentsStayRegisteredAndKeepTheirPlace) {
  Make("a");
  Probe* b = Make("b");
  Probe* c = Make("c");
  // The two ways to silence a component: b through its scene object, c through its own enabled
  // flag.
  b->sceneObject().SetActive(false);
  c->SetEnabled(false);
  EXPECT_EQ(Frame(), (V{"a:Update", "a:Late"}));
  EXPECT_EQ(updates->Count(), 3);
  b->sceneObject().SetActive(true);
  c->SetEnabled(true);
  // Both return to their old places between the others, not to the end as a new registration
  // would.
  EXPECT_EQ(Frame(), (V{"a:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"}));
}

TEST_F(Updates, LayerMaskPlayStateAndScaleApplyPerLayer) {
  const int ground = engine::Layers::ToIndex("Ground");
  const int pickup = engine::Layers::ToIndex("Pickup");
  Probe* plain = Make("plain");
  Probe* slow = Make("slow", ground);
  Make("paused", pickup);
  Make("last", 31);
  // The setters take a bit mask, so one call can cover several layers; the getters below take a
  // single layer's name.
  updates->SetScaleTime(1u << ground, 0.5f);
  updates->SetPlayState(1u << pickup, false);
  EXPECT_EQ(Frame(), (V{"plain:Update", "slow:Update", "plain:Late", "slow:Late"}))
      << "layer 31 is outside the default mask; a paused layer gets nothing";
  EXPECT_FLOAT_EQ(plain->lastDelta, frameTime);
  EXPECT_FLOAT_EQ(slow->lastDelta, frameTime * 0.5f);
  EXPECT_FLOAT_EQ(updates->GetScaleTime("Ground"), 0.5f);
  EXPECT_FALSE(updates->GetPlayState("Pickup"));

  // The mask now admits layer 31 alone, so the three other probes fall silent, whatever their
  // scale or play state.
  updates->layerMask = 1u << 31;
  EXPECT_EQ(Frame(), (V{"last:Update", "last:Late"}));
}

TEST_F(Updates, PhysicsPassRunsOncePerFixedStepWithItsOwnFlag) {
  StepPhysicsEveryFrame();
  Probe* a = Make("a");
  a->updateable = a->lateUpdateable = false;
  Make("b")->fixedUpdateable = false;
  // With one pass left to a and the other two to b, each flag is seen to work alone, and physics
  // comes before the frame update.
  EXPECT_EQ(Frame(), (V{"a:Fixed", "b:Update", "b:Late"}));
}

TEST_F(Updates, ComponentCreatedDuringUpdateJoinsAtTheEndOfTheLatePass) {
  Probe* spawned = nullptr;
  // Runs inside the update pass, while the dispatcher is going through its list; the new probe
  // must not disturb that.
  Make("spawner")->onUpdate = [&] { spawned = Make("new"); };
  Make("after");
  int countInLatePass = -1;
  // Order 7 makes this the final late call of the frame, so the count is read as late as a
  // callback can read it.
  Make<Order7Child>("last")->onLate = [&] { countInLatePass = updates->Count(); };
  EXPECT_EQ(Frame(), (V{"spawner:Update", "after:Update", "last:Update", "spawner:Late", "after:Late", "last:Late"}));
  EXPECT_EQ(countInLatePass, 3) << "still pending during the late pass";
  EXPECT_EQ(updates->Count(), 4);
  ASSERT_NE(spawned, nullptr);
  // The new probe has order 0, so it is placed after the older probes of that order but before the
  // one with order 7.
  EXPECT_EQ(Frame(), (V{"spawner:Update", "after:Update", "new:Update", "last:Update",  //
                        "spawner:Late", "after:Late", "new:Late", "last:Late"}));
}

TEST_F(Updates, RegistrationErrorsAreLoggedAndChangeNothing) {
  Probe* a = Make("a");
  // The probe registered itself when it was added to its object, so this is already the second
  // registration.
  updates->Register(a);
  updates->Register(nullptr);
  // The only one of the five calls that succeeds, which is why there are four errors.
  updates->Unregister(a);
  updates->Unregister(a);
  updates->Unregister(nullptr);
  EXPECT_EQ(log->Messages(engine::LogLevel::Error),
            (V{"Updateable Component already registered", "Component can not be null",
               "Updateable Component not registered: ", "Component can not be null"}));
  EXPECT_EQ(updates->Count(), 0);
  EXPECT_EQ(Frame(), V{}) << "unregistered: receives nothing";
}

TEST_F(Updates, ComponentsDestroyedDuringAPassAreNeverCalledAgain) {
  Probe* doomed = nullptr;
  // Captures doomed by reference, since it is assigned only further down. The killer runs first,
  // so doomed is gone before its own first update.
  Make("killer")->onUpdate = [&] {
    engine->DestroyImmediate(&doomed->sceneObject());
    // Created and destroyed within one pass: the two requests cancel out.
    engine->DestroyImmediate(&Make("fleeting")->sceneObject());
  };
  doomed = Make("doomed");
  Make("kept");
  EXPECT_EQ(Frame(), (V{"killer:Update", "kept:Update", "killer:Late", "kept:Late"}));
  EXPECT_EQ(updates->Count(), 2);
  // Cancelling a pending registration must not be reported as unregistering an unknown component.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(Frame(), (V{"killer:Update", "kept:Update", "killer:Late", "kept:Late"}));
}

TEST_F(Updates, DestroyedAtTheEndOfTheFrameUnregistersAtOnce) {
  Probe* a = Make("a");
  Make("b");
  engine->Destroy(&a->sceneObject());
  // A deferred destroy leaves the probe alive for the whole frame, so it still receives both
  // calls; by the time Frame returns it has been unregistered.
  EXPECT_EQ(Frame(), (V{"a:Update", "b:Update", "a:Late", "b:Late"}));
  EXPECT_EQ(updates->Count(), 1);
}

TEST_F(Updates, CopiesKeepTheirFlagsAndRegisterThemselves) {
  Probe* original = Make("original");
  original->lateUpdateable = false;
  auto* copy = engine::Instantiate(*original);
  copy->label = "copy";
  // Already 2 before any frame is stepped: outside a pass, registration takes effect at once.
  EXPECT_EQ(updates->Count(), 2);
  // Neither has a Late line, so the cleared flag was copied too.
  EXPECT_EQ(Frame(), (V{"original:Update", "copy:Update"}));
}

TEST_F(Updates, LayerTablesByNameStartAtOneAndPlayingAndRejectUnknownNames) {
  EXPECT_FLOAT_EQ(updates->GetScaleTime("Default"), 1.0f);
  EXPECT_TRUE(updates->GetPlayState("Default"));
  // An unknown name gives 0 and false, the opposite of the starting values, and logs one error for
  // each call.
  EXPECT_FLOAT_EQ(updates->GetScaleTime("Nowhere"), 0.0f);
  EXPECT_FALSE(updates->GetPlayState("Nowhere"));
  EXPECT_EQ(log->Messages(engine::LogLevel::Error), (V{"Layer Nowhere doesn't exist", "Layer Nowhere doesn't exist"}));
}

TEST_F(Updates, WithoutAnUpdateSystemAComponentCannotRegisterAndSaysSo) {
  ServiceLocator::RemoveSystem<UpdateSystem>();
  Probe* p = Make("orphan");
  EXPECT_TRUE(log->Contains("cannot register: no UpdateSystem is registered"));
  engine->DestroyImmediate(&p->sceneObject());
  // The one error is from the failed registration; destroying the orphan must not add a second.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1) << "nothing to unregister from";
}

TEST_F(Updates, GameTimeScalesTheEngineFrameTime) {
  // The time scale is static and outlives the test, so it is reset here and once more at the end.
  Tessel::Time::Reset();
  EXPECT_FLOAT_EQ(Tessel::Time::GameDeltaTime(), engine::Time::DeltaTime());
  Tessel::Time::SetGameTimeScale(0.5f);
  EXPECT_FLOAT_EQ(Tessel::Time::GameDeltaTime(), engine::Time::DeltaTime() * 0.5f);
  Tessel::Time::Reset();
  EXPECT_FLOAT_EQ(Tessel::Time::GameTimeScale(), 1.0f);
}
