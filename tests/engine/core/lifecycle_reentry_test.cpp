// Hooks that destroy or deactivate their own object (or themselves) while the engine is still
// bringing it up or taking it down. Every way a component comes up is crossed with every hook and
// every such action; in each case the hooks must follow the lifecycle's order, nothing may touch
// freed memory (the sanitizer build checks that), and the action must take effect.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/reflect/type_builder.hpp"
#include "tests/engine/core/hook_recorder.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Ref;
using engine::SceneObject;
using testing_support::HookRecorder;
using testing_support::HooksOf;
using testing_support::Journal;
using V = std::vector<std::string>;

namespace {

// How the component comes up: this decides whether its hooks run inside AddComponent, SetEnabled,
// SetActive or Instantiate, or only in a later frame.
enum class Origin { AddedByCode, EnabledLater, ReEnabled, ObjectReactivated, Instantiated };
enum class Hook { Create, Activate, FirstFrame, Frame, Deactivate, Destroy };
// The two immediate actions free the component before the call returns. The other three leave it
// alive, so their effect can be read right after.
enum class Action { DestroyImmediateObject, DestroyImmediateSelf, DestroyObject, DeactivateObject, DisableSelf };

const char* Name(Origin o) {
  switch (o) {
    case Origin::AddedByCode: return "AddedByCode";
    case Origin::EnabledLater: return "EnabledLater";
    case Origin::ReEnabled: return "ReEnabled";
    case Origin::ObjectReactivated: return "ObjectReactivated";
    case Origin::Instantiated: return "Instantiated";
  }
  return "?";
}
const char* Name(Hook h) {
  switch (h) {
    case Hook::Create: return "Create";
    case Hook::Activate: return "Activate";
    case Hook::FirstFrame: return "FirstFrame";
    case Hook::Frame: return "Frame";
    case Hook::Deactivate: return "Deactivate";
    case Hook::Destroy: return "Destroy";
  }
  return "?";
}
const char* Name(Action a) {
  switch (a) {
    case Action::DestroyImmediateObject: return "DestroyImmediateObject";
    case Action::DestroyImmediateSelf: return "DestroyImmediateSelf";
    case Action::DestroyObject: return "DestroyObject";
    case Action::DeactivateObject: return "DeactivateObject";
    case Action::DisableSelf: return "DisableSelf";
  }
  return "?";
}

// Does `action` once, from inside `hook`, when armed. Writes "Act" into the journal just before.
struct Actor : HookRecorder {
  using HookRecorder::HookRecorder;
  // These two hold Hook and Action values. Together with armed they are reflected fields, so that
  // Instantiate can hand them to a copy before its hooks run.
  int hook = 0;
  int action = 0;
  bool armed = false;

  // In each override the base writes its entry first, so "Create" precedes "Act" in the journal.
  // Maybe comes last because it may free this object, after which no member may be touched.
  void OnCreate() override { HookRecorder::OnCreate(), Maybe(Hook::Create); }
  void OnActivate() override { HookRecorder::OnActivate(), Maybe(Hook::Activate); }
  void OnFirstFrame() override { HookRecorder::OnFirstFrame(), Maybe(Hook::FirstFrame); }
  void OnFrame() override { HookRecorder::OnFrame(), Maybe(Hook::Frame); }
  void OnDeactivate() override { HookRecorder::OnDeactivate(), Maybe(Hook::Deactivate); }
  void OnDestroy() override { HookRecorder::OnDestroy(), Maybe(Hook::Destroy); }

  // What the action left behind, read by the test (only for actions that keep this alive).
  static inline bool acted = false;
  // Static, so that the test can read them whatever became of the actor. They are not reset
  // between cases; the checks read them only once acted is set, and only for actions that wrote
  // them.
  static inline bool objectActiveAfter = false;
  static inline bool selfEnabledAfter = false;
  static inline bool destroyQueuedAfter = false;

 private:
  void Maybe(Hook h) {
    if (!armed || static_cast<Hook>(hook) != h) return;
    // Disarmed before acting, because the action can run further hooks of this same component from
    // inside the call, and because after an immediate destruction there is no member left to
    // write.
    armed = false;
    acted = true;
    Journal().push_back(label + ":Act");
    engine::Engine& e = *engine::Engine::Instance();
    SceneObject& o = sceneObject();
    switch (static_cast<Action>(action)) {
      case Action::DestroyImmediateObject: e.DestroyImmediate(&o); return;  // this is gone now
      case Action::DestroyImmediateSelf: e.DestroyImmediate(this); return;
      case Action::DestroyObject: e.Destroy(&o); break;
      case Action::DeactivateObject: o.SetActive(false); break;
      case Action::DisableSelf: SetEnabled(false); break;
    }
    // Taken at the moment of the action, since the test later changes the object's state again.
    // Both immediate actions have returned above, as o or this would be dangling here.
    objectActiveAfter = o.ActiveInHierarchy();
    selfEnabledAfter = IsActiveAndEnabled();
    destroyQueuedAfter = o.IsDestroyQueued();
  }
};

// Checks one component's hooks against the lifecycle's order; empty when they follow it.
std::string LifecycleViolation(const V& hooks) {
  // Activated means up but still owed its first frame; Running means the first frame has been
  // given. Keeping them apart is what catches a missing or repeated FirstFrame.
  enum { Attached, Created, Activated, Running, Stopped, Dead } s = Attached;
  for (size_t i = 0; i < hooks.size(); ++i) {
    const std::string& h = hooks[i];
    // The index counts "Act" entries too, so it matches the full list that the test prints next to
    // the message.
    auto bad = [&] { return "hook " + std::to_string(i) + " (" + h + ") out of order"; };
    if (h == "Act") continue;
    if (s == Dead) return bad();
    if (h == "Create") {
      if (s != Attached) return bad();
      s = Created;
    } else if (h == "Activate") {
      if (s != Created && s != Stopped) return bad();
      // A component coming back from Stopped has had its first frame and goes straight to Running.
      // So Create, Activate, FirstFrame, Deactivate, Activate, FirstFrame fails with "hook 5
      // (FirstFrame) out of order".
      s = s == Created ? Activated : Running;
    } else if (h == "FirstFrame") {
      if (s != Activated) return bad();
      s = Running;
    } else if (h == "Frame" || h == "LateFrame" || h == "PhysicsStep") {
      if (s != Running) return bad();
    } else if (h == "Deactivate") {
      if (s != Activated && s != Running) return bad();
      // Taken down before its first frame, it falls back to Created and is still owed one: Create,
      // Activate, Deactivate, Activate, FirstFrame is accepted.
      s = s == Activated ? Created : Stopped;
    } else if (h == "Destroy") {
      if (s != Created && s != Stopped) return bad();  // created, and deactivated first
      s = Dead;
    } else {
      return "unexpected hook " + h;
    }
  }
  // The list may end in any state; whether it ends with Destroy is for the test to check.
  return "";
}

// The hooks after "Act", and whether the component was active when it acted.
V AfterAct(const V& hooks, bool& activeWhenActing) {
  // The hook's own entry precedes "Act", so acting inside OnActivate counts as active (1) and
  // acting inside OnDeactivate does not (0).
  int active = 0;
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i] == "Act") {
      activeWhenActing = active > 0;
      return V(hooks.begin() + static_cast<long>(i) + 1, hooks.end());
    }
    if (hooks[i] == "Activate") ++active;
    if (hooks[i] == "Deactivate") --active;
  }
  // Without an "Act" the flag keeps the caller's value.
  return {};
}

struct Case {
  Origin origin;
  Hook hook;
  Action action;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case.
void PrintTo(const Case& c, std::ostream* os) { *os << Name(c.origin) << "/" << Name(c.hook) << "/" << Name(c.action); }

// Three origins with 6 hooks and 5 actions give 90 cases, the two that start from a running
// component have 4 hooks left and give 40: 130 in all.
std::vector<Case> AllCases() {
  std::vector<Case> out;
  for (Origin o : {Origin::AddedByCode, Origin::EnabledLater, Origin::ReEnabled, Origin::ObjectReactivated,
                   Origin::Instantiated})
    for (Hook h : {Hook::Create, Hook::Activate, Hook::FirstFrame, Hook::Frame, Hook::Deactivate, Hook::Destroy})
      for (Action a : {Action::DestroyImmediateObject, Action::DestroyImmediateSelf, Action::DestroyObject,
                       Action::DeactivateObject, Action::DisableSelf}) {
        // A component that is already up has had its creation and first frame.
        bool alreadyUp = o == Origin::ReEnabled || o == Origin::ObjectReactivated;
        if (alreadyUp && (h == Hook::Create || h == Hook::FirstFrame)) continue;
        out.push_back({o, h, a});
      }
  return out;
}

class LifecycleReentry : public testing_support::EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Journal().clear();
    Actor::acted = false;
    // Far longer than the few frames a case runs, so no physics step falls due.
    engine::Time::SetFixedDeltaTime(100.0f);
  }

  // An object with a child; the actor "a" and a sibling recorder "s" after it; "c" on the child.
  SceneObject* Build(const std::string& prefix) {
    SceneObject* o = MakeObject(prefix + "object");
    SceneObject* child = MakeObject(prefix + "child");
    child->transform().SetParent(&o->transform());
    child->AddComponent<HookRecorder>(prefix + "c");
    o->AddComponent<Actor>(prefix + "a");
    o->AddComponent<HookRecorder>(prefix + "s");
    return o;
  }

  // The caller owns the result and must hand it to AddComponent. Everything is set up here
  // beforehand, since Create and Activate may already run inside that call.
  static Actor* MakeActor(const std::string& label, const Case& c, bool armed) {
    auto* a = new Actor(label);
    a->hook = static_cast<int>(c.hook);
    a->action = static_cast<int>(c.action);
    a->armed = armed;
    return a;
  }
};

TEST_P(LifecycleReentry, HooksStayInOrderAndTheActionTakesEffect) {
  const Case c = GetParam();
  // References instead of raw pointers: hooks may free either one at nearly every step below, and
  // a reference then reads empty.
  Ref<SceneObject> object;
  Ref<Actor> actor;
  // A bystander on another object must keep running whatever happens.
  MakeObject("bystander")->AddComponent<HookRecorder>("b");

  switch (c.origin) {
    case Origin::AddedByCode: {
      SceneObject* o = MakeObject("object");
      object = o;
      SceneObject* child = MakeObject("child");
      child->transform().SetParent(&o->transform());
      child->AddComponent<HookRecorder>("c");
      Actor* added = static_cast<Actor*>(o->AddComponent(std::unique_ptr<Actor>(MakeActor("a", c, true))));
      // Only Create and Activate run inside AddComponent. DestroyImmediateSelf in Activate gives
      // null here, while the same action in Frame leaves a valid pointer until a frame is stepped.
      bool destroyedAtOnce = (c.action == Action::DestroyImmediateObject || c.action == Action::DestroyImmediateSelf) &&
                             (c.hook == Hook::Create || c.hook == Hook::Activate);
      EXPECT_EQ(added == nullptr, destroyedAtOnce) << "AddComponent returns null when its hooks destroyed it";
      actor = added;
      // After DestroyImmediateSelf the object lives on and still gets its sibling; after
      // DestroyImmediateObject there is nothing to add to.
      if (object) object->AddComponent<HookRecorder>("s");
      break;
    }
    case Origin::EnabledLater: {
      SceneObject* o = MakeObject("object");
      object = o;
      SceneObject* child = MakeObject("child");
      child->transform().SetParent(&o->transform());
      child->AddComponent<HookRecorder>("c");
      Actor* made = MakeActor("a", c, true);
      // Disabled before it is attached, so it cannot activate inside AddComponent; enabling it
      // below does that, if object and actor are still there.
      made->SetEnabled(false);
      actor = static_cast<Actor*>(o->AddComponent(std::unique_ptr<Actor>(made)));
      if (object) object->AddComponent<HookRecorder>("s");
      if (actor) actor->SetEnabled(true);
      break;
    }
    case Origin::ReEnabled:
    case Origin::ObjectReactivated: {
      SceneObject* o = Build("");
      object = o;
      actor = o->GetComponent<Actor>();
      actor->hook = static_cast<int>(c.hook);
      actor->action = static_cast<int>(c.action);
      // One undisturbed frame gets creation and the first frame over with. Arming earlier could
      // make the actor act during that frame instead of on the way down or up again.
      StepFrames(1);
      actor->armed = true;
      if (c.origin == Origin::ReEnabled) {
        actor->SetEnabled(false);
        // Disabling runs OnDeactivate, which may have destroyed the actor. The raw o in the other
        // branch is likewise not used after its SetActive(false).
        if (actor) actor->SetEnabled(true);
      } else {
        o->SetActive(false);
        if (object) object->SetActive(true);
      }
      break;
    }
    case Origin::Instantiated: {
      SceneObject* src = Build("src_");
      auto* srcActor = src->GetComponent<Actor>();
      srcActor->hook = static_cast<int>(c.hook);
      srcActor->action = static_cast<int>(c.action);
      StepFrames(1);
      // The copy carries these fields; the source is disarmed again before its next hook.
      srcActor->armed = true;
      srcActor->label = "a";
      // Labels are copied as well, so the source briefly wears the names the copy should record
      // under. They are put back before the source runs another hook, or its entries would mix
      // with the copy's.
      for (auto* r : src->GetComponents<HookRecorder>())
        if (r != srcActor) r->label = "s";
      src->Children()[0]->GetComponent<HookRecorder>()->label = "c";
      SceneObject* copy = engine->Instantiate(*src);
      srcActor->armed = false;
      srcActor->label = "src_a";
      for (auto* r : src->GetComponents<HookRecorder>())
        if (r != srcActor) r->label = "src_s";
      src->Children()[0]->GetComponent<HookRecorder>()->label = "src_c";
      // Unlike AddComponent, which hands back the component, Instantiate hands back the object:
      // DestroyImmediateSelf leaves a copy without its actor, so only destroying the object yields
      // null.
      bool objectGoneAtOnce =
          c.action == Action::DestroyImmediateObject && (c.hook == Hook::Create || c.hook == Hook::Activate);
      EXPECT_EQ(copy == nullptr, objectGoneAtOnce) << "Instantiate returns null when the copy's hooks destroyed it";
      object = copy;
      if (copy) actor = copy->GetComponent<Actor>();
      break;
    }
  }

  // Called after each stage, because the chosen hook may run in any of them. It does nothing until
  // the actor has acted; from then on the effect must hold at every later call.
  auto checkAfter = [&](const char* when) {
    if (!Actor::acted) return;
    SCOPED_TRACE(when);
    switch (c.action) {
      case Action::DestroyImmediateObject: EXPECT_FALSE(object); break;
      case Action::DestroyImmediateSelf: EXPECT_FALSE(actor); break;
      // Destroying the object from its own Destroy hook has nothing left to queue, so the flag is
      // not required there.
      case Action::DestroyObject: EXPECT_TRUE(Actor::destroyQueuedAfter || c.hook == Hook::Destroy); break;
      // This and the next case read the snapshot, not the present state: the test itself activates
      // the object again further down.
      case Action::DeactivateObject: EXPECT_FALSE(Actor::objectActiveAfter); break;
      case Action::DisableSelf: EXPECT_FALSE(Actor::selfEnabledAfter); break;
    }
  };
  checkAfter("bring-up");
  StepFrames(2);
  checkAfter("first frames");
  // Had the actor acted by now, the object was queued at the latest in the second of the two
  // frames.
  if (c.action == Action::DestroyObject && Actor::acted) {
    EXPECT_FALSE(object) << "gone at the end of the frame";
  }
  if (object) {
    // For components that stayed up so far, this is where Deactivate runs. It may destroy the
    // object, hence the second test before reactivating.
    object->SetActive(false);
    checkAfter("deactivation");
    if (object) object->SetActive(true);
  }
  StepFrames(1);
  // Whatever survived is destroyed now, which gives Destroy its turn. Destruction is deferred, so
  // a frame must follow.
  if (object) {
    engine->Destroy(object);
    StepFrames(1);
  }
  checkAfter("destruction");
  EXPECT_TRUE(Actor::acted) << "the hook never ran";
  EXPECT_FALSE(object);
  EXPECT_FALSE(actor);

  for (const char* label : {"a", "s", "c", "b"}) {
    SCOPED_TRACE(label);
    V hooks = HooksOf(label);
    EXPECT_EQ(LifecycleViolation(hooks), "") << ::testing::PrintToString(hooks);
    // Dropped so that back() is a real hook even when the action was the last entry.
    std::erase(hooks, "Act");
    // A label can have no entries at all, such as "s" when the object died before it was added;
    // back() must not be called on an empty list. The bystander is exempt from the check because
    // nothing destroys it.
    bool created = std::find(hooks.begin(), hooks.end(), "Create") != hooks.end();
    if (std::string(label) != "b" && created) {
      EXPECT_EQ(hooks.back(), "Destroy") << ::testing::PrintToString(hooks);
    }
  }
  EXPECT_EQ(HooksOf("b").back(), "LateFrame") << "the bystander ran to the last frame";
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "src_a:Act"), 0) << "the source of a copy never acts";

  // An immediate destruction ends the component's hooks at once: deactivation if it was active,
  // then its destruction hook.
  if (c.action == Action::DestroyImmediateObject || c.action == Action::DestroyImmediateSelf) {
    // In Frame the actor is active, so Deactivate and Destroy follow. In Create it is not active
    // yet, and in Deactivate no longer, so only Destroy follows.
    bool wasActive = false;
    V tail = AfterAct(HooksOf("a"), wasActive);
    V expected = wasActive ? V{"Deactivate", "Destroy"} : V{"Destroy"};
    // The Destroy entry was written before "Act", so nothing may come after it.
    if (c.hook == Hook::Destroy) expected = {};
    EXPECT_EQ(tail, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOriginHookAndAction, LifecycleReentry, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores, as in "Instantiated_Frame_DisableSelf".
                           return std::string(Name(info.param.origin)) + "_" + Name(info.param.hook) + "_" +
                                  Name(info.param.action);
                         });

}  // namespace

// The Instantiated cases depend on this registration: a copy that did not receive armed would
// never act, and the test would report that the hook never ran.
PAWTRAIL_REFLECT(Actor, "Tests.LifecycleActor") {
  t.Base<HookRecorder>();
  t.Field("hook", &Actor::hook);
  t.Field("action", &Actor::action);
  t.Field("armed", &Actor::armed);
}
