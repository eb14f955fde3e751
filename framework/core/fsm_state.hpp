#pragma once
// One state of a FiniteStateMachine. A state holds its own outgoing transitions, keyed by event
// name (exact, case-sensitive), and is told when it is entered, stepped and left:
//
//   class IdleStateDog : public Tessel::Fsm::FSMState {
//     void OnEnter() override { ... }
//     FsmEvent OnUpdate() override { return seesWalker ? FsmEvent("PICK") : std::nullopt; }
//   };
//   idle->On("PICK", follow)->On("SEE_TOY", toy);
//
// The target states belong to the same machine (which owns them), so the plain pointers stay
// valid for as long as the machine does.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Tessel::Fsm {

// An event name, or none.
using FsmEvent = std::optional<std::string>;

class FSMState {
 public:
  FSMState() = default;
  virtual ~FSMState() = default;
  FSMState(const FSMState&) = delete;
  FSMState& operator=(const FSMState&) = delete;

  // Adds the transition to `state` on `fsmEvent`; a second one for the same event is ignored with
  // a warning. Returns this state, so declarations chain.
  FSMState* On(const std::string& fsmEvent, FSMState* state);
  // The target for the event, or null; a missing event name is warned about.
  FSMState* GetTransitionState(const FsmEvent& fsmEvent) const;

 protected:
  friend class FiniteStateMachine;
  virtual void OnEnter() {}
  // The event to trigger after this step, or none.
  virtual FsmEvent OnUpdate() { return std::nullopt; }
  virtual void OnExit() {}

 private:
  std::map<std::string, FSMState*, std::less<>> _transitions;
};

}  // namespace Tessel::Fsm
