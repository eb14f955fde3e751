// The state machine: entering the first state, the order of a change, transitions by trigger and
// by step, nested changes, failures and parameters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "framework/core/finite_state_machine.hpp"

using Tessel::Fsm::FiniteStateMachine;
using Tessel::Fsm::FsmEvent;
using Tessel::Fsm::FSMState;
using V = std::vector<std::string>;

namespace fsm_test {

// All recording states append here, whichever machine they belong to, so a test has to clear it
// before it compares.
V journal;

// One class per label, since a machine holds at most one state per class.
template <char Label>
class Rec : public FSMState {
 public:
  // Stays set after a step, unlike the two hooks below: the state returns the same event on each
  // step until a test changes it. Empty means no event.
  FsmEvent next;                   // what the next step returns
  std::function<void()> onEnter;   // run once, inside the next OnEnter
  std::function<void()> onExit;

 protected:
  // The line is written before the action runs, so whatever a nested trigger journals comes after
  // it. The hook is emptied first, so entering this state again from inside the action does not
  // run it twice, and the local copy keeps the function alive meanwhile.
  void OnEnter() override {
    journal.push_back(std::string(1, Label) + ".Enter");
    if (auto action = std::exchange(onEnter, nullptr)) action();
  }
  FsmEvent OnUpdate() override {
    journal.push_back(std::string(1, Label) + ".Update");
    return next;
  }
  void OnExit() override {
    journal.push_back(std::string(1, Label) + ".Exit");
    if (auto action = std::exchange(onExit, nullptr)) action();
  }
};
using A = Rec<'A'>;
using B = Rec<'B'>;
using C = Rec<'C'>;

// Opens the internal operations to the tests.
class Machine : public FiniteStateMachine {
 public:
  using FiniteStateMachine::ReturnToPreviousState;
  using FiniteStateMachine::SetState;
};

}  // namespace fsm_test

using namespace fsm_test;

class Fsm : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }
  // A fresh machine: A --PICK--> B, B --DEAD--> C, B --HOME--> A, C --PICK--> C; in A.
  void Build() {
    // The states are handed over as unique_ptr, so pointers from an earlier build must not be used
    // once the machine is replaced. That is why a, b and c are all assigned again below.
    machine = std::make_unique<Machine>();
    journal.clear();
    a = fsm().AddState(std::make_unique<A>());
    b = fsm().AddState(std::make_unique<B>());
    c = fsm().AddState(std::make_unique<C>());
    a->On("PICK", b);
    b->On("DEAD", c)->On("HOME", a);
    c->On("PICK", c);
    // Drops the "A.Enter" written when the first AddState entered A, so each test's journal starts
    // with its own first change.
    journal.clear();
  }
  Machine& fsm() { return *machine; }
  std::string Current() const { return Name(machine->GetCurrentStateType()); }
  std::string Previous() const { return Name(machine->GetPreviousStateType()); }
  // Turns a state type into its label for readable failures: "none" when there is no state, "?"
  // for a class other than the three used here.
  static std::string Name(std::optional<std::type_index> t) {
    if (!t) return "none";
    return *t == typeid(A) ? "A" : *t == typeid(B) ? "B" : *t == typeid(C) ? "C" : "?";
  }

  // Declared before the machine, so it is constructed first and destroyed last, and still captures
  // while the machine is torn down.
  engine::LogCapture log;
  std::unique_ptr<Machine> machine;
  A* a = nullptr;
  B* b = nullptr;
  C* c = nullptr;
};

TEST(FsmSetUp, TheFirstAddedStateIsEnteredDuringAddStateAndTheOthersAreNot) {
  journal.clear();
  FiniteStateMachine fsm;
  EXPECT_FALSE(fsm.GetCurrentStateType());
  fsm.OnUpdate();  // nothing to step yet
  fsm.AddState(std::make_unique<A>());
  EXPECT_EQ(journal, V{"A.Enter"});
  fsm.AddState(std::make_unique<B>());
  fsm.AddState(std::make_unique<C>());
  EXPECT_EQ(journal, V{"A.Enter"});
  EXPECT_EQ(fsm.GetCurrentStateType(), typeid(A));
  // Entering the first state is not a change from another one, so there is still no previous
  // state.
  EXPECT_FALSE(fsm.GetPreviousStateType());
}

TEST_F(Fsm, TriggeredEventsFollowTheCurrentStatesTransitionsOnly) {
  struct Case {
    const char* what;
    std::vector<FsmEvent> events;
    V journal;
    const char* current;
    const char* previous;
  };
  // In "two steps", PICK moves A to B and DEAD moves B to C, leaving B as previous. One more PICK
  // takes C to itself, so current and previous are then both C.
  const Case cases[] = {
      {"one step", {"PICK"}, {"A.Exit", "B.Enter"}, "B", "A"},
      {"an event of another state", {"DEAD"}, {}, "A", "none"},
      {"names are case-sensitive", {"pick"}, {}, "A", "none"},
      {"two steps", {"PICK", "DEAD"}, {"A.Exit", "B.Enter", "B.Exit", "C.Enter"}, "C", "B"},
      {"self-transition exits and re-enters",
       {"PICK", "DEAD", "PICK"},
       {"A.Exit", "B.Enter", "B.Exit", "C.Enter", "C.Exit", "C.Enter"},
       "C",
       "C"},
      {"and back", {"PICK", "HOME"}, {"A.Exit", "B.Enter", "B.Exit", "A.Enter"}, "A", "B"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Every case gets a new machine in A without a previous state, so no case depends on the one
    // before.
    Build();
    for (const FsmEvent& e : k.events) fsm().Trigger(e);
    EXPECT_EQ(journal, k.journal);
    EXPECT_EQ(Current(), k.current);
    EXPECT_EQ(Previous(), k.previous);
  }
  // An event the current state has no transition for is ordinary, not a failure: "DEAD" in A and
  // the lowercase "pick" must leave no warning.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

TEST_F(Fsm, AChangeSetsPreviousBeforeTheOldExitAndCurrentBeforeTheNewEnter) {
  V seen;
  // During the exit, previous has already become A while current is still A, so an OnExit that
  // asks for both gets the same state twice. By the time B is entered, current has moved on.
  a->onExit = [&] { seen.push_back("exit: current " + Current() + ", previous " + Previous()); };
  b->onEnter = [&] { seen.push_back("enter: current " + Current() + ", previous " + Previous()); };
  fsm().Trigger("PICK");
  EXPECT_EQ(seen, (V{"exit: current A, previous A", "enter: current B, previous A"}));
}

TEST_F(Fsm, AStepMovesAtMostOnceAndTheNewStateStepsFromTheNextCall) {
  // A and B both have an event ready. If one step carried on into the new state, the first journal
  // would also contain "B.Update" and the machine would end in C.
  a->next = "PICK";
  b->next = "DEAD";
  fsm().OnUpdate();
  EXPECT_EQ(journal, (V{"A.Update", "A.Exit", "B.Enter"}));
  journal.clear();
  c->next = std::nullopt;
  fsm().OnUpdate();
  EXPECT_EQ(journal, (V{"B.Update", "B.Exit", "C.Enter"}));
  journal.clear();
  fsm().OnUpdate();  // no event: stays
  c->next = "ARRIVE";
  fsm().OnUpdate();  // an event without a transition: stays, silently
  EXPECT_EQ(journal, (V{"C.Update", "C.Update"}));
  EXPECT_EQ(Current(), "C");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(Fsm, ATriggerFromOnEnterChangesAgainAtOnceInsideTheOuterChange) {
  // B is already current when its OnEnter runs, so DEAD is looked up among B's transitions. The
  // outer change must not set the current state after OnEnter returns, or the machine would end in
  // B although C was entered last.
  b->onEnter = [&] { fsm().Trigger("DEAD"); };
  fsm().Trigger("PICK");
  EXPECT_EQ(journal, (V{"A.Exit", "B.Enter", "B.Exit", "C.Enter"}));
  EXPECT_EQ(Current(), "C");
  EXPECT_EQ(Previous(), "B");
}

TEST_F(Fsm, ASecondTransitionForOneEventIsIgnoredWithOneWarning) {
  // Build has already tied PICK to B. The first registration wins, so the event still leads to B
  // afterwards.
  a->On("PICK", c);
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning), V{"[FSM] Transition already set for this state. Ignored."});
  fsm().Trigger("PICK");
  EXPECT_EQ(Current(), "B");
}

TEST_F(Fsm, FailuresAreLoggedAndLeaveTheMachineAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> act;
    engine::LogLevel level;
    std::string message;
  };
  // The cases share one machine, which works because each must leave it in A with no previous
  // state, as the loop checks. In the last message 66 is the character code of 'B', the label of
  // the refused class.
  const Case cases[] = {
      {"null event", [&] { fsm().Trigger(std::nullopt); }, engine::LogLevel::Warning, "[FSM] Event cannot be null"},
      {"null state added", [&] { EXPECT_EQ(fsm().AddState(std::unique_ptr<A>()), nullptr); }, engine::LogLevel::Error,
       "[FSM] State is null"},
      {"null state set", [&] { fsm().SetState(nullptr); }, engine::LogLevel::Warning, "[FSM] state cannot be null"},
      {"no previous state", [&] { fsm().ReturnToPreviousState(); }, engine::LogLevel::Error,
       "No previous state set for FSM"},
      {"second state of a class",
       [&] { EXPECT_EQ(fsm().AddState(std::make_unique<B>()), nullptr); },
       engine::LogLevel::Error,
       "[FSM] A state of class fsm_test.Rec<(char)66> is already added. Ignored."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    log.Clear();
    journal.clear();
    k.act();
    // Compares all messages of the expected level, so a second report of the same failure would
    // fail the case too.
    EXPECT_EQ(log.Messages(k.level), V{k.message});
    EXPECT_EQ(journal, V{});
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(Previous(), "none");
  }
  // The kept B is still the one the transitions lead to.
  fsm().Trigger("PICK");
  // PICK has made A the previous state, so going back succeeds here, with the usual exit and
  // enter, where it failed in the table.
  fsm().ReturnToPreviousState();
  EXPECT_EQ(journal, (V{"A.Exit", "B.Enter", "B.Exit", "A.Enter"}));
}

TEST(FsmSetUp, TriggerBeforeAnyStateIsReportedNotACrash) {
  engine::LogCapture log;
  FiniteStateMachine fsm;
  fsm.Trigger("PICK");
  EXPECT_EQ(log.Messages(engine::LogLevel::Error), V{"[FSM] Trigger before any state was added"});
}

TEST_F(Fsm, ParametersAreSharedValuesByKey) {
  // Passing the literal 1.0 stores a double. The any_cast below would throw for any other stored
  // type, so it checks the type as well as the value.
  fsm().SetParameter("SpeedFactor", 1.0);
  EXPECT_EQ(std::any_cast<double>(fsm().GetParameter("SpeedFactor")), 1.0);
  fsm().SetParameter("SpeedFactor", 0.5);
  EXPECT_EQ(fsm().GetParameter<double>("SpeedFactor"), 0.5);
  fsm().SetParameter("Invulnerable", true);
  EXPECT_TRUE(fsm().GetParameter<bool>("Invulnerable"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

  // Reading an unknown key gives an empty value and a warning, so callers have to test the result
  // before casting it.
  EXPECT_FALSE(fsm().GetParameter("Nope").has_value());
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning), V{"FSM: key 'Nope' not found in parameters"});
  log.Clear();
  // A double is not a float: the typed read says so instead of throwing.
  EXPECT_EQ(fsm().GetParameter<float>("SpeedFactor"), 0.0f);
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning), V{"FSM: key 'SpeedFactor' holds a double, not a float"});
}
