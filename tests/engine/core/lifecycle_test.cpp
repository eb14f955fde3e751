// The object lifecycle and the frame's phase order, through the real loop.
#include <gtest/gtest.h>

#include "tests/engine/core/hook_recorder.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Ref;
using engine::SceneObject;
using testing_support::EngineTest;
using testing_support::HookRecorder;
using testing_support::HooksOf;
using testing_support::Journal;
using V = std::vector<std::string>;

class Lifecycle : public EngineTest {
 protected:
  // The journal is shared by the whole process, so entries of an earlier test must go before this
  // one records.
  void SetUp() override {
    EngineTest::SetUp();
    Journal().clear();
    engine::Time::SetFixedDeltaTime(100.0f);  // no physics steps unless a test asks for them
  }
  // The label goes in through the constructor; set afterwards, it would miss the hooks that run
  // during AddComponent.
  HookRecorder* Add(SceneObject* o, const std::string& label) { return o->AddComponent<HookRecorder>(label); }
};

TEST_F(Lifecycle, CreatedActivatedDeactivatedDestroyedInOrder) {
  SceneObject* o = MakeObject();
  // Deactivated before the component is added; the other way round, Create and Activate would run
  // at once.
  o->SetActive(false);
  o->AddComponent<HookRecorder>("a");
  EXPECT_EQ(HooksOf("a"), V{}) << "an inactive object's component gets no hooks yet";
  o->SetActive(true);
  StepFrames(1);  // 1/60 s: no fixed step yet
  o->SetActive(false);
  // The object is already inactive, so destroying it brings no second Deactivate. Destroy itself
  // waits for the next frame and becomes the seventh entry.
  engine->Destroy(o);
  EXPECT_EQ(HooksOf("a"), (V{"Create", "Activate", "FirstFrame", "Frame", "LateFrame", "Deactivate"}));
  StepFrames(1);
  EXPECT_EQ(HooksOf("a").back(), "Destroy");
  EXPECT_EQ(HooksOf("a").size(), 7u) << "an inactive object gets no frame hooks";
}

TEST_F(Lifecycle, PhasesRunInTheDocumentedOrder) {
  frameTime = 0.02f;  // exactly one fixed step per frame
  engine::Time::SetFixedDeltaTime(0.02f);
  auto* r = Add(MakeObject(), "a");
  // The lambda has no captures and takes the component as an argument. A coroutine does not keep
  // its closure alive, so captures would dangle once this statement ends.
  r->StartRoutine([](HookRecorder*) -> engine::Routine {
    for (;;) {
      // Waiting comes before writing, so starting the routine leaves no entry; each entry marks a
      // resumption in its phase.
      co_await engine::NextFrame{};
      Journal().push_back("a:Routine");
    }
  }(r));
  r->StartRoutine([](HookRecorder*) -> engine::Routine {
    for (;;) {
      co_await engine::EndOfFrame{};
      Journal().push_back("a:EndOfFrame");
    }
  }(r));
  // Drops Create and Activate, leaving the frames alone. FirstFrame comes once, ahead of the first
  // physics step, so two frames give 6 and then 5 entries.
  Journal().clear();
  StepFrames(2);
  EXPECT_EQ(HooksOf("a"), (V{"FirstFrame", "PhysicsStep", "Frame", "Routine", "LateFrame", "EndOfFrame",  //
                             "PhysicsStep", "Frame", "Routine", "LateFrame", "EndOfFrame"}));
}

TEST_F(Lifecycle, ComponentsRunInCreationOrderAndNewOnesWaitForTheNextFrame) {
  struct Spawner : HookRecorder {
    using HookRecorder::HookRecorder;
    void OnFrame() override {
      HookRecorder::OnFrame();
      if (!spawned) {
        // Without this flag each frame would add another "late" and the counts below would not
        // hold.
        spawned = true;
        sceneObject().AddComponent<HookRecorder>("late");
      }
    }
    bool spawned = false;
  };
  Add(MakeObject(), "first");
  MakeObject()->AddComponent<Spawner>("spawner");
  Add(MakeObject(), "third");
  StepFrames(1);
  // The colon in the filter matters: "first:FirstFrame" and "first:LateFrame" also end in "Frame",
  // but not in ":Frame".
  V frames;
  for (auto& e : Journal())
    if (e.ends_with(":Frame")) frames.push_back(e);
  EXPECT_EQ(frames, (V{"first:Frame", "spawner:Frame", "third:Frame"}));
  EXPECT_EQ(HooksOf("late"), (V{"Create", "Activate"})) << "no frame hooks before its first frame";
  StepFrames(1);
  EXPECT_EQ(HooksOf("late"), (V{"Create", "Activate", "FirstFrame", "Frame", "LateFrame"}));
}

namespace {
// Classes with some of the frame hooks, which write them down in the journal.
struct LateOnly : engine::Component {
  std::string label;
  void OnLateFrame() override { Journal().push_back(label + ":LateFrame"); }
};
// Overrides no hook and writes nothing, so only its effect on the order of the others can show.
struct Silent : engine::Component {};
}  // namespace

TEST_F(Lifecycle, ComponentsWithoutAFrameHookAreLeftOutAndTheOthersKeepTheirOrder) {
  // Silent components in between, some of them on an object activated only later, and a late
  // one that comes and goes: those with the hooks run in creation order all along.
  Add(MakeObject(), "a");
  SceneObject* mixed = MakeObject();
  mixed->AddComponent<Silent>();
  mixed->AddComponent<LateOnly>()->label = "late";
  SceneObject* sleeper = MakeObject();
  // Put to sleep before its components are added, so they come up only after "b" has run. They
  // must still run ahead of "b", because the order follows when they were added, not when they
  // woke.
  sleeper->SetActive(false);
  sleeper->AddComponent<Silent>();
  Add(sleeper, "woken");
  Add(MakeObject(), "b");
  StepFrames(2);
  sleeper->SetActive(true);
  // A component without frame hooks joining late must not disturb the order either.
  mixed->AddComponent<Silent>();
  Journal().clear();
  StepFrames(2);
  // This filter keeps Frame and LateFrame together, to see the order across both phases. It drops
  // FirstFrame, which "woken" still gets in the first of these frames. Three Frame and four
  // LateFrame entries make 7 per frame, 14 in all.
  V frames;
  for (auto& e : Journal())
    if (e.ends_with("Frame") && !e.ends_with("FirstFrame")) frames.push_back(e);
  EXPECT_EQ(frames, (V{"a:Frame", "woken:Frame", "b:Frame", "a:LateFrame", "late:LateFrame", "woken:LateFrame",
                       "b:LateFrame",  //
                       "a:Frame", "woken:Frame", "b:Frame", "a:LateFrame", "late:LateFrame", "woken:LateFrame",
                       "b:LateFrame"}));
  mixed->SetActive(false);
  mixed->SetActive(true);
  // The whole journal can be compared this time: each component has had its first frame, and
  // reactivation does not bring another.
  Journal().clear();
  StepFrames(1);
  EXPECT_EQ(Journal(), (V{"a:Frame", "woken:Frame", "b:Frame", "a:LateFrame", "late:LateFrame", "woken:LateFrame",
                          "b:LateFrame"}))
      << "a component that was taken down and brought up again is still in its place";
}

TEST_F(Lifecycle, ComponentsWokenOrPutDownDuringAPhaseKeepTheCreationOrder) {
  // A frame hook wakes two components that ran before, one created before it and one after it,
  // and puts a third, created after it, down: this frame only the later woken one runs after it.
  struct Switch : HookRecorder {
    using HookRecorder::HookRecorder;
    void OnFrame() override {
      HookRecorder::OnFrame();
      for (SceneObject* o : wake) o->SetActive(true);
      for (SceneObject* o : putDown) o->SetActive(false);
      // Emptied after use, so the second frame runs with the activity the first one left.
      wake.clear();
      putDown.clear();
    }
    std::vector<SceneObject*> wake, putDown;
  };
  SceneObject* early = MakeObject();
  Add(early, "early");
  auto* flip = MakeObject()->AddComponent<Switch>("switch");
  SceneObject* late = MakeObject();
  Add(late, "late");
  SceneObject* last = MakeObject();
  Add(last, "last");
  // Gives all four their first frame, then the next step runs with "early" and "late" down, so
  // both are known to the loop before they are woken.
  StepFrames(1);
  early->SetActive(false);
  late->SetActive(false);
  StepFrames(1);
  flip->wake = {early, late};
  flip->putDown = {last};
  Journal().clear();
  StepFrames(2);
  V frames;
  for (auto& e : Journal())
    if (e.ends_with(":Frame")) frames.push_back(e);
  // Creation order is early, switch, late, last. In the first frame the loop is already past
  // "early", which must wait; "late" is still ahead and runs; "last" is ahead but down. The second
  // frame is then plain creation order without "last".
  EXPECT_EQ(frames, (V{"switch:Frame", "late:Frame", "early:Frame", "switch:Frame", "late:Frame"}));
}

TEST_F(Lifecycle, DisabledComponentStaysCreatedButGetsNoFrames) {
  auto* r = Add(MakeObject(), "a");
  StepFrames(1);
  r->SetEnabled(false);
  StepFrames(2);
  r->SetEnabled(true);
  StepFrames(1);
  // Enabling again repeats Activate but neither Create nor FirstFrame, and the two disabled frames
  // leave no entry.
  EXPECT_EQ(HooksOf("a"), (V{"Create", "Activate", "FirstFrame", "Frame", "LateFrame", "Deactivate", "Activate",
                             "Frame", "LateFrame"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndReparentingUpdatesActivity) {
  SceneObject* parent = MakeObject("parent");
  SceneObject* child = MakeObject("child");
  Add(child, "c");
  // Moving under an active parent changes no activity and so runs no hook; the single Deactivate
  // below comes from the parent being switched off.
  child->transform().SetParent(&parent->transform());
  parent->SetActive(false);
  // The child's own flag stays set while its parent is inactive. That is why detaching it is
  // enough to bring it back, without a call to SetActive on the child.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  child->transform().SetParent(nullptr);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_EQ(HooksOf("c"), (V{"Create", "Activate", "Deactivate", "Activate"}));
}

TEST_F(Lifecycle, DeferredDestroyKeepsTheObjectUntilTheEndOfTheFrameThenReferencesReadEmpty) {
  SceneObject* o = MakeObject();
  auto* r = Add(o, "a");
  Ref<SceneObject> ro = o;
  Ref<HookRecorder> rr = r;
  StepFrames(1);
  engine->Destroy(o);
  EXPECT_TRUE(ro) << "destruction waits for the end of the frame";
  // Reading through the raw pointer is valid only up to the next StepFrames, which frees the
  // object.
  EXPECT_TRUE(o->IsDestroyQueued());
  StepFrames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rr);
  EXPECT_EQ(rr.Get(), nullptr);
  // A new object may reuse the slot; the old reference must still read empty.
  SceneObject* fresh = MakeObject("fresh");
  EXPECT_FALSE(ro);
  // Shows that references do resolve for a living object, so the empty reads above mean something.
  EXPECT_NE(Ref<SceneObject>(fresh).Get(), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateInsideAHookIsSafe) {
  struct SelfDestroyer : HookRecorder {
    using HookRecorder::HookRecorder;
    void OnFrame() override {
      HookRecorder::OnFrame();
      // Has to be the last statement: the component is gone when the call returns.
      engine::Engine::Instance()->DestroyImmediate(&sceneObject());
    }
  };
  SceneObject* a = MakeObject("a");
  a->AddComponent<SelfDestroyer>("s");
  SceneObject* b = MakeObject("b");
  Add(b, "b");
  StepFrames(2);
  // No LateFrame: the object died in the Frame phase of its first frame. "b", behind it in the
  // order, misses nothing in either frame.
  EXPECT_EQ(HooksOf("s"), (V{"Create", "Activate", "FirstFrame", "Frame", "Deactivate", "Destroy"}));
  EXPECT_EQ(HooksOf("b"), (V{"Create", "Activate", "FirstFrame", "Frame", "LateFrame", "Frame", "LateFrame"}))
      << "the others keep running";
}

TEST_F(Lifecycle, DestroyingAComponentRemovesOnlyIt) {
  SceneObject* o = MakeObject();
  auto* a = Add(o, "a");
  Add(o, "b");
  // Deferred as for objects, so "a" still runs this whole frame and is taken down after LateFrame.
  engine->Destroy(a);
  StepFrames(1);
  EXPECT_EQ(o->Components().size(), 1u);
  EXPECT_EQ(HooksOf("a"), (V{"Create", "Activate", "FirstFrame", "Frame", "LateFrame", "Deactivate", "Destroy"}));
  EXPECT_EQ(HooksOf("b").back(), "LateFrame");
  StepFrames(1);
  EXPECT_EQ(HooksOf("a").size(), 7u);
}

TEST_F(Lifecycle, FocusAndPauseReachActiveEnabledComponents) {
  Add(MakeObject(), "on");
  auto* off = Add(MakeObject(), "off");
  off->SetEnabled(false);
  // No frame is stepped here; both calls deliver their hooks directly. Losing focus is recorded as
  // "Blur", pausing as "Pause".
  engine->SetApplicationFocus(false);
  engine->SetApplicationPaused(true);
  EXPECT_EQ(HooksOf("on"), (V{"Create", "Activate", "Blur", "Pause"}));
  EXPECT_EQ(HooksOf("off"), (V{"Create", "Activate", "Deactivate"}));
}

TEST_F(Lifecycle, FindsByTagNameAndType) {
  SceneObject* a = MakeObject("Walker");
  a->SetTag("Player");
  SceneObject* hidden = MakeObject("Hidden");
  Add(hidden, "h");
  hidden->SetActive(false);
  Add(MakeObject("Other"), "o");
  EXPECT_EQ(engine->FindWithTag("Player"), a);
  EXPECT_EQ(engine->FindObject("Walker"), a);
  EXPECT_EQ(engine->FindObject("Hidden"), nullptr) << "finding by name sees active objects only";
  // By default only the recorder on "Other" counts; passing true adds the one on the inactive
  // "Hidden".
  EXPECT_EQ(engine->FindObjectsOfType<HookRecorder>().size(), 1u);
  EXPECT_EQ(engine->FindObjectsOfType<HookRecorder>(true).size(), 2u);
}

namespace {
struct CountingModule : engine::Module {
  int afterFrames = 0, renders = 0;
  void OnAfterFrame(float) override { ++afterFrames; }
  void OnRender() override { ++renders; }
};
// A type of its own, so that the test can ask for the module added in mid-loop apart from the
// bystander.
struct LateModule : CountingModule {};
// Adds another module from inside the loop, as a component creating its module on first use does.
struct SpawningModule : engine::Module {
  // Runs every frame but adds the module only the first time.
  void OnAfterFrame(float) override { engine::Engine::Instance()->GetOrAddModule<LateModule>(); }
};
}  // namespace

TEST_F(Lifecycle, AModuleAddedDuringAModuleHookJoinsTheLoopSafely) {
  engine->AddModule<SpawningModule>();
  auto* bystander = engine->AddModule<CountingModule>();  // after the spawner: its call must survive the growth
  StepFrames(1);
  EXPECT_EQ(bystander->afterFrames, 1);
  ASSERT_NE(engine->GetModule<LateModule>(), nullptr);
  // The after-frame hooks come before rendering, so a module added during them is in time for this
  // frame's OnRender.
  EXPECT_EQ(engine->GetModule<LateModule>()->renders, 1) << "it renders in the frame it was added";
}

TEST_F(Lifecycle, ATreeBeingDestroyedKeepsItsShape) {
  // A destruction hook that moves its object out would leave it half destroyed.
  struct Escaper : HookRecorder {
    using HookRecorder::HookRecorder;
    void OnDestroy() override {
      HookRecorder::OnDestroy();
      // Expected to be refused with a logged message, leaving the child in the tree under
      // destruction; the log check below looks for that message.
      transform().SetParent(nullptr);
    }
  };
  SceneObject* parent = MakeObject("parent");
  SceneObject* child = MakeObject("child");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Escaper>("e");
  // Taken before the parent is destroyed, since the raw child pointer cannot be used afterwards.
  Ref<SceneObject> childRef = child;
  engine->DestroyImmediate(parent);
  EXPECT_FALSE(childRef) << "the child went with its parent";
  EXPECT_EQ(HooksOf("e"), (V{"Create", "Activate", "Deactivate", "Destroy"}));
  EXPECT_TRUE(log->Contains("SetParent: child or its new parent is being destroyed"));
}
