// The messenger: priorities, snapshots, nesting, removal, the log lines and delayed sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "framework/core/messenger_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using framework_testing::FrameworkTest;
using framework_testing::Journal;
using Tessel::BindCallback;
using Tessel::MessengerSystem;
using Tessel::ServiceLocator;
using Priority = Tessel::MessengerSystem::Priority;
using V = std::vector<std::string>;

namespace messenger_test {

struct Ping : Tessel::IGameEvent {};
// Derives from Ping so that tests can hold it through a Ping reference and tell delivery by
// runtime class from delivery by declared class. The volume shows whether the payload survived.
struct LoudPing : Ping {
  int volume = 0;
};
struct Pong : Tessel::IGameEvent {
  int n = 0;
};
struct Other : Tessel::IGameEvent {};
// No test adds a listener for this class. The debug test relies on that to tell it from a class
// whose listeners have all left.
struct Never : Tessel::IGameEvent {};

class Ear : public engine::Component {
 public:
  std::string label = "?";
  std::function<void()> onPing;  // what the ear does once, after noting its next Ping
  // Journals first, so lines caused by the action follow this one. The action is taken out before
  // it runs, so a second Ping does not repeat it.
  void OnPing(const Ping&) {
    Journal().push_back(label + ".OnPing");
    if (auto action = std::exchange(onPing, nullptr)) action();
  }
  void OnPingAgain(const Ping&) { Journal().push_back(label + ".OnPingAgain"); }
  void OnLoudPing(const LoudPing& e) {
    Journal().push_back(label + ".OnLoudPing" + std::to_string(e.volume));
    // Keeps the address and not a copy, so a test can check object identity. It must not be read
    // through once the event is gone.
    lastLoudPing = &e;
  }
  const LoudPing* lastLoudPing = nullptr;
  void OnPong(const Pong& e) { Journal().push_back(label + ".OnPong" + std::to_string(e.n)); }
  void OnOther(const Other&) { Journal().push_back(label + ".OnOther"); }
  void OnNever(const Never&) {}
};

}  // namespace messenger_test

using namespace messenger_test;

// The name given here is the one DebugLog is expected to print, while the other log lines show the
// short "Ear".
PAWTRAIL_REFLECT(messenger_test::Ear, "MessengerTest.Ear") { t.Base<engine::Component>(); }

class Messenger : public FrameworkTest {
 protected:
  // The base SetUp creates the service locator, so it has to run before the messenger is added as
  // a system.
  void SetUp() override {
    FrameworkTest::SetUp();
    messenger = ServiceLocator::AddSystem<MessengerSystem>();
  }
  // The object's name and the journal label are the same, so "a (Ear)" in a log line and
  // "a.OnPing" in the journal mean the same ear.
  Ear* MakeEar(const std::string& label) {
    Ear* e = MakeObject(label)->AddComponent<Ear>();
    e->label = label;
    return e;
  }
  void Listen(Ear* e, Priority p = Priority::Normal) { messenger->AddListener(BindCallback<&Ear::OnPing>(e), p); }
  // Clears the journal first and returns a copy, so the result holds the deliveries of this one
  // send, nested ones included.
  V Send() {
    Journal().clear();
    messenger->Send(Ping{});
    return Journal();
  }
  MessengerSystem* messenger = nullptr;
};

// A registers first but is Low, so it hears last. B and D are both High and keep the order in
// which they were added.
TEST_F(Messenger, HighThenNormalThenLowEachInRegistrationOrder) {
  Listen(MakeEar("A"), Priority::Low);
  Listen(MakeEar("B"), Priority::High);
  Listen(MakeEar("C"), Priority::Normal);
  Listen(MakeEar("D"), Priority::High);
  EXPECT_EQ(Send(), (V{"B.OnPing", "D.OnPing", "C.OnPing", "A.OnPing"}));
}

TEST_F(Messenger, OneCallbackRegistersOncePerClassWhateverThePriority) {
  Ear* a = MakeEar("a");
  Ear* b = MakeEar("b");
  Listen(a, Priority::Normal);
  // Same target and same method, so this is refused with a warning even though the priority
  // differs. Changing either of the two, as the next lines do, makes a separate listener.
  Listen(a, Priority::High);
  messenger->AddListener(BindCallback<&Ear::OnPingAgain>(a));  // same target, other method
  Listen(b);                                                  // same method, other target
  EXPECT_EQ(log->Messages(engine::LogLevel::Warning), (V{"[Core] listener a (Ear).Ping is alredy registered"}));
  EXPECT_EQ(Send(), (V{"a.OnPing", "a.OnPingAgain", "b.OnPing"}));
}

TEST_F(Messenger, OnlyTheEventsOwnRuntimeClassIsDelivered) {
  Listen(MakeEar("a"));
  LoudPing loud;
  // Declared as Ping but referring to a LoudPing. Both sends must go by the runtime class, which
  // has no listeners here.
  const Ping& asBase = loud;
  messenger->Send(loud);
  messenger->Send(asBase);
  EXPECT_TRUE(Journal().empty()) << "a Ping listener does not hear a LoudPing";
  EXPECT_EQ(Send(), (V{"a.OnPing"}));
}

TEST_F(Messenger, DebugWritesOneLinePerSendNamingEachCallback) {
  Listen(MakeEar("a"));
  Listen(MakeEar("b"), Priority::High);
  messenger->debug = true;
  log->Clear();
  Send();
  // No frame passes between the send and this line, so the count is the one the message was
  // written with. The callbacks are listed in delivery order, High before Normal.
  const std::string frame = " in frame " + std::to_string(engine::Time::FrameCount());
  EXPECT_EQ(log->Messages(engine::LogLevel::Info),
            (V{"[Msg] Send messenger_test.Ping" + frame + "\n\tb (Ear).OnPing\n\ta (Ear).OnPing"}));

  Ear* c = MakeEar("c");
  messenger->AddListener(BindCallback<&Ear::OnOther>(c));
  // Adding and removing a listener leaves Other known to the messenger but with nobody to call,
  // which is the case that logs the bare line.
  messenger->RemoveListener(BindCallback<&Ear::OnOther>(c));
  log->Clear();
  messenger->Send(Other{});
  messenger->Send(Never{});
  EXPECT_EQ(log->Messages(engine::LogLevel::Info), (V{"[Msg] Send messenger_test.Other" + frame}))
      << "a class whose listeners all left logs the bare line; one never listened to logs nothing";
}

TEST_F(Messenger, ChangesDuringASendFollowTheSnapshotOfEachPriority) {
  Ear* high = MakeEar("high");
  Ear* low = MakeEar("low");
  Ear* laterHigh = MakeEar("laterHigh");
  Ear* normal = MakeEar("normal");
  Ear* addedLow = MakeEar("addedLow");
  Ear* addedHigh = MakeEar("addedHigh");
  // A group's list is copied when its turn comes, not when the send starts. In the first send
  // laterHigh is still called because the High copy exists, normal is not because its group comes
  // later, and addedLow is heard because the Low copy is made after it joined.
  high->onPing = [&] {
    messenger->RemoveListener(BindCallback<&Ear::OnPing>(laterHigh));  // its group's snapshot is taken
    messenger->RemoveListener(BindCallback<&Ear::OnPing>(normal));     // its group's is not
    Listen(addedLow, Priority::Low);
  };
  // The High group is finished by the time Low runs, so addedHigh first hears the second send. The
  // actions run once, so that send changes nothing further.
  low->onPing = [&] {
    Listen(addedHigh, Priority::High);
  };
  Listen(high, Priority::High);
  Listen(laterHigh, Priority::High);
  Listen(normal, Priority::Normal);
  Listen(low, Priority::Low);
  EXPECT_EQ(Send(), (V{"high.OnPing", "laterHigh.OnPing", "low.OnPing", "addedLow.OnPing"}));
  EXPECT_EQ(Send(), (V{"high.OnPing", "addedHigh.OnPing", "low.OnPing", "addedLow.OnPing"}));
}

TEST_F(Messenger, ANestedSendCompletesBeforeTheOuterGoesOn) {
  Ear* first = MakeEar("first");
  // Sends another class from inside a delivery. Its listener must have run before "second" gets
  // the outer Ping, so sends are not queued.
  first->onPing = [&] {
    Pong pong;
    pong.n = 7;
    messenger->Send(pong);
  };
  Listen(first);
  Listen(MakeEar("second"));
  messenger->AddListener(BindCallback<&Ear::OnPong>(MakeEar("pong")));
  EXPECT_EQ(Send(), (V{"first.OnPing", "pong.OnPong7", "second.OnPing"}));
}

TEST_F(Messenger, RemoveListenersTakesEveryClassOfThatOwnerOnly) {
  Ear* x = MakeEar("x");
  Ear* y = MakeEar("y");
  Listen(x);
  messenger->AddListener(BindCallback<&Ear::OnPong>(x));
  messenger->AddListener(BindCallback<&Ear::OnOther>(x));
  Listen(y);
  log->Clear();
  messenger->RemoveListeners(x);
  V removed = log->Messages(engine::LogLevel::Info);
  std::sort(removed.begin(), removed.end());  // classes go in order of first use in the process
  EXPECT_EQ(removed, (V{"Removing x (Ear).Other", "Removing x (Ear).Ping", "Removing x (Ear).Pong"}));
  EXPECT_EQ(Send(), (V{"y.OnPing"}));
  // The journal is not cleared after the Send above, so finding just y's line again shows that
  // neither Pong nor Other reached x.
  messenger->Send(Pong{});
  messenger->Send(Other{});
  EXPECT_EQ(Journal(), (V{"y.OnPing"}));

  log->Clear();
  messenger->RemoveListeners(MakeEar("z"));
  EXPECT_TRUE(log->Entries().empty()) << "an owner without listeners: no output, no warning";
}

TEST_F(Messenger, RemovingWhatIsNotRegisteredWarns) {
  Ear* a = MakeEar("a");
  // Three removals but two warnings: Never has no listener, the first removal of Ping succeeds
  // silently, and the second finds it already gone.
  messenger->RemoveListener(BindCallback<&Ear::OnNever>(a));
  Listen(a);
  messenger->RemoveListener(BindCallback<&Ear::OnPing>(a));
  messenger->RemoveListener(BindCallback<&Ear::OnPing>(a));
  EXPECT_EQ(log->Messages(engine::LogLevel::Warning),
            (V{"[Core] listener a (Ear).Never not found", "[Core] listener a (Ear).Ping not found"}));
  EXPECT_TRUE(Send().empty());
}

TEST_F(Messenger, DelayedSendDeliversOnceAfterTheDelayImmediateOtherwise) {
  Listen(MakeEar("a"));
  messenger->Send(Ping{}, 0.5f);
  EXPECT_TRUE(Journal().empty());
  // Frames last 1/60 s here, so 29 of them stay just short of the half second and two more bring
  // the total to about 0.517 s.
  StepFrames(29);  // 0.483 s
  EXPECT_TRUE(Journal().empty());
  StepFrames(2);
  EXPECT_EQ(Journal(), (V{"a.OnPing"}));
  // A further second without another delivery shows that the delayed send does not repeat.
  StepFrames(60);
  EXPECT_EQ(Journal().size(), 1u);

  // Zero and negative delays have to deliver inside the call itself, since no frame is stepped
  // before the check.
  for (float delay : {0.0f, -1.0f}) {
    Journal().clear();
    messenger->Send(Ping{}, delay);
    EXPECT_EQ(Journal(), (V{"a.OnPing"})) << "delay " << delay;
  }
}

// A delayed send must reach the listeners of the event's own class with its payload, as an
// immediate one does; a copy as the declared class would lose both.
TEST_F(Messenger, ADelayedSendKeepsTheEventsOwnClassAndPayload) {
  Ear* ear = MakeEar("a");
  // The same ear also listens for Ping, so an event cut down to its base would show up as
  // "a.OnPing" and not merely as silence.
  Listen(ear);
  messenger->AddListener(BindCallback<&Ear::OnLoudPing>(ear));
  messenger->AddListener(BindCallback<&Ear::OnPong>(ear));
  LoudPing loud;
  loud.volume = 9;
  const auto shared = std::make_shared<LoudPing>(loud);
  Pong pong;
  pong.n = 4;
  // A send by value can be delayed when the declared and the runtime class agree, as for loud and
  // pong. The Ping reference to a LoudPing does not meet that, so it is refused with an error and
  // not delivered as a Ping. A shared pointer may be typed as any base, because the object itself
  // is kept.
  const struct {
    const char* name;
    std::function<void()> send;
    V heard;
    const char* error;
  } cases[] = {
      {"by value, its own class", [&] { messenger->Send(loud, 0.5f); }, {"a.OnLoudPing9"}, nullptr},
      {"by value, payload of another class", [&] { messenger->Send(pong, 0.5f); }, {"a.OnPong4"}, nullptr},
      {"shared, typed as the base", [&] { messenger->Send(std::shared_ptr<const Ping>(shared), 0.5f); },
       {"a.OnLoudPing9"}, nullptr},
      {"shared, typed as the marker", [&] { messenger->Send(std::shared_ptr<Tessel::IGameEvent>(shared), 0.5f); },
       {"a.OnLoudPing9"}, nullptr},
      {"shared, no delay", [&] { messenger->Send(std::shared_ptr<const Ping>(shared)); }, {"a.OnLoudPing9"}, nullptr},
      {"through a base reference: refused", [&] { messenger->Send(static_cast<const Ping&>(loud), 0.5f); }, {},
       "[Msg] delayed Send of messenger_test.LoudPing through messenger_test.Ping is not sent: hand it over as a "
       "shared pointer"},
      {"a null pointer: refused", [&] { messenger->Send(std::shared_ptr<LoudPing>()); }, {},
       "[Msg] Send of a null event"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal().clear();
    log->Clear();
    // An earlier case may have left the address of an event that no longer exists.
    ear->lastLoudPing = nullptr;
    c.send();
    StepFrames(40);  // 0.67 s
    EXPECT_EQ(Journal(), c.heard);
    // Cases without an error text demand that nothing at all was logged as an error.
    EXPECT_EQ(log->Messages(engine::LogLevel::Error), c.error ? V{c.error} : V{});
  }
  // Compares addresses, which is meaningful because shared keeps the object alive to the end. A
  // messenger that copied the event would pass the table above but fail here.
  messenger->Send(std::shared_ptr<Ping>(shared), 0.5f);
  StepFrames(40);
  EXPECT_EQ(ear->lastLoudPing, shared.get()) << "the very object that was sent";
}

TEST_F(Messenger, DebugLogListsEachClassLastRegisteredFirst) {
  Ear* a = MakeEar("a");
  Listen(a);
  messenger->AddListener(BindCallback<&Ear::OnPingAgain>(a));
  log->Clear();
  messenger->DebugLog();
  V lines = log->Messages(engine::LogLevel::Info);
  // Searches for the first line and then looks at the one after it, so listeners of other classes
  // may be listed around them. The checks against end() come before the element is read.
  auto first = std::find(lines.begin(), lines.end(), "Ping => MessengerTest.Ear: OnPingAgain");
  ASSERT_NE(first, lines.end());
  ASSERT_NE(first + 1, lines.end());
  EXPECT_EQ(first[1], "Ping => MessengerTest.Ear: OnPing");
}

TEST_F(Messenger, ACallbackWhoseOwnerWasDestroyedIsSkipped) {
  Ear* gone = MakeEar("gone");
  Ear* killer = MakeEar("killer");
  Ear* victim = MakeEar("victim");
  Listen(gone);
  Listen(killer);
  Listen(victim);
  // The victim is in the same priority group as its killer, so it is already in the copied list
  // when it dies. Whether an owner still exists therefore has to be checked right before each
  // call.
  killer->onPing = [&] { engine->DestroyImmediate(&victim->sceneObject()); };
  // Destroyed before the send and not removed from the messenger by the test. Both ways of losing
  // an owner must be passed over without a warning.
  engine->DestroyImmediate(&gone->sceneObject());
  EXPECT_EQ(Send(), (V{"killer.OnPing"}));
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
}
