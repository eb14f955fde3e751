// Multicast callbacks: subscription order, changes made by the callbacks while raised, and
// owners that die with their subscriptions still in place.
#include "framework/core/multicast_callback.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using V = std::vector<std::string>;

// A component that raises a notification of its own, as a sense or a panel does.
class Publisher : public engine::Component {
 public:
  Tessel::MulticastCallback<> OnPing;
};

class MulticastCallbackTest : public testing_support::EngineTest {
 protected:
  // A subscription owned by a fresh scene object; the callback writes `label`.
  engine::SceneObject* Subscriber(Tessel::MulticastCallback<int>& list, const std::string& label) {
    engine::SceneObject* owner = MakeObject(label);
    list.Add(owner, [this, label](int) { calls.push_back(label); });
    return owner;
  }
  V calls;
};

TEST_F(MulticastCallbackTest, RaisesInOrderAndToleratesChangesWhileRaised) {
  Tessel::MulticastCallback<int> callback;
  callback.Invoke(1);  // nobody subscribed: nothing happens

  engine::SceneObject* owner = MakeObject("Owner");
  Tessel::MulticastCallback<int>::Subscription second = 0;
  Tessel::MulticastCallback<int>::Subscription first = callback.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    callback.Remove(first);   // removes itself
    callback.Remove(second);  // and one that has not run yet
    callback.Add([&](int) { calls.push_back("added while raised"); });
  });
  second = callback.Add([&](int) { calls.push_back("second"); });
  callback.Add(owner, [&](int v) { calls.push_back("owned " + std::to_string(v)); });

  callback.Invoke(5);
  EXPECT_EQ(calls, (V{"first 5", "owned 5"}));
  calls.clear();
  callback.Invoke(6);
  EXPECT_EQ(calls, (V{"owned 6", "added while raised"}));

  callback.Remove(owner);
  EXPECT_EQ(callback.Count(), 1);
}

TEST_F(MulticastCallbackTest, RemovingAnOwnerTakesAllItsSubscriptionsAndOnlyThose) {
  Tessel::MulticastCallback<int> list;
  engine::SceneObject* a = Subscriber(list, "a1");
  list.Add(a, [this](int) { calls.push_back("a2"); });
  engine::SceneObject* b = Subscriber(list, "b");
  auto* component = a->AddComponent<Publisher>();
  list.Add(component, [this](int) { calls.push_back("a's component"); });

  list.Remove(a);
  list.Invoke(0);
  EXPECT_EQ(calls, (V{"b", "a's component"})) << "a component is an owner of its own, apart from its object";
  list.Remove(b);
  list.Remove(component);
  EXPECT_TRUE(list.Empty());
}

// Whoever forgets to remove itself is skipped once its owner has gone, and its entry dropped.
TEST_F(MulticastCallbackTest, SubscriptionsOfDestroyedOwnersAreSkippedAndDropped) {
  enum class Owner { SceneObject, Component, ComponentWhoseObjectGoes, ChildOfDestroyedRoot };
  const struct {
    const char* name;
    Owner owner;
  } cases[] = {
      {"scene object", Owner::SceneObject},
      {"component", Owner::Component},
      {"component whose object is destroyed", Owner::ComponentWhoseObjectGoes},
      {"component under a destroyed level root", Owner::ChildOfDestroyedRoot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Tessel::MulticastCallback<int> list;
    Subscriber(list, "before");
    engine::SceneObject* object = MakeObject("Dog");
    engine::SceneObject* root = MakeObject("Level");
    object->transform().SetParent(&root->transform());
    auto* component = object->AddComponent<Publisher>();
    const engine::Object* owner = object;
    if (c.owner != Owner::SceneObject) owner = component;
    list.Add(owner, [this](int) { calls.push_back("dead"); });
    Subscriber(list, "after");
    ASSERT_EQ(list.Count(), 3);

    switch (c.owner) {
      case Owner::SceneObject:
      case Owner::ComponentWhoseObjectGoes: engine::Destroy(object); break;
      case Owner::Component: engine::Destroy(component); break;
      case Owner::ChildOfDestroyedRoot: engine::Destroy(root); break;
    }
    StepFrames(1);  // destruction takes effect at the end of the frame
    EXPECT_EQ(list.Count(), 2);
    list.Invoke(0);
    EXPECT_EQ(calls, (V{"before", "after"}));
  }
}

TEST_F(MulticastCallbackTest, AnOwnerDestroyedDuringARaiseIsNotCalledAfterwards) {
  Tessel::MulticastCallback<int> list;
  engine::SceneObject* self = MakeObject("Self");
  engine::SceneObject* victim = nullptr;
  // The first callback destroys its own owner and a later subscriber's, outright.
  list.Add(self, [&, self](int) {
    engine->DestroyImmediate(victim);
    engine->DestroyImmediate(self);
    calls.push_back("self, after destroying itself");
  });
  victim = Subscriber(list, "victim");
  Subscriber(list, "last");

  list.Invoke(1);
  EXPECT_EQ(calls, (V{"self, after destroying itself", "last"}));
  EXPECT_EQ(list.Count(), 1);
  calls.clear();
  list.Invoke(2);
  EXPECT_EQ(calls, (V{"last"}));
}

// The list is a field of a component; a subscriber may destroy that component in the raise,
// even from a raise nested in another.
TEST_F(MulticastCallbackTest, DestroyingThePublisherDuringARaiseEndsEveryRaiseInProgress) {
  auto* publisher = MakeObject("Sense")->AddComponent<Publisher>();
  int depth = 0;
  publisher->OnPing.Add([&] {
    calls.push_back("outer " + std::to_string(depth));
    if (depth++ == 0)
      publisher->OnPing.Invoke();
    else
      engine->DestroyImmediate(&publisher->sceneObject());
  });
  publisher->OnPing.Add([&] { calls.push_back("never: the list has gone"); });

  publisher->OnPing.Invoke();
  EXPECT_EQ(calls, (V{"outer 0", "outer 1"}));
}

TEST_F(MulticastCallbackTest, AnOwnerThatIsGoneSubscribesNothing) {
  Tessel::MulticastCallback<int> list;
  engine::Ref<engine::SceneObject> gone = MakeObject("Gone");
  engine->DestroyImmediate(gone.Get());
  EXPECT_EQ(list.Add(gone, [this](int) { calls.push_back("never"); }), 0u);
  list.Invoke(0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(log->Contains("added without a live owner"));
}

}  // namespace
