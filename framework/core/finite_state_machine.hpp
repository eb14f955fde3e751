#pragma once
// A small state machine that its owner creates, fills and steps once per frame; not a component.
//
//   FiniteStateMachine fsm;
//   auto* idle = fsm.AddState(std::make_unique<IdleStateDog>(*this));   // entered at once
//   auto* follow = fsm.AddState(std::make_unique<FollowStateDog>(*this));
//   idle->On("PICK", follow);
//   fsm.SetParameter("SpeedFactor", 1.0f);
//   ...
//   fsm.OnUpdate();           // steps the current state; an event it returns is triggered
//   fsm.Trigger("SCARE");     // from outside
//   if (fsm.GetCurrentStateType() == typeid(FollowStateDog)) ...
//
// A change runs: previous = current, old OnExit, current = new, new OnEnter. A change to the
// current state is carried out in full. OnEnter and OnExit may trigger on the same machine; the
// nested change happens at once, inside the outer one. The machine owns its states, at most one
// per class; the first one added is entered during AddState.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "framework/core/fsm_state.hpp"

namespace Tessel::Fsm {

class FiniteStateMachine {
 public:
  FiniteStateMachine() = default;
  FiniteStateMachine(const FiniteStateMachine&) = delete;
  FiniteStateMachine& operator=(const FiniteStateMachine&) = delete;

  // Returns the added state; null (and an error line) when it is null or its class is already
  // present, in which case the machine keeps what it had and does not change state.
  template <class S>
  S* AddState(std::unique_ptr<S> state) {
    return static_cast<S*>(AddOwnedState(std::unique_ptr<FSMState>(std::move(state))));
  }

  // Follows the current state's transition for the event; an event without one is ignored.
  void Trigger(const FsmEvent& fsmEvent);
  // Steps the current state; at most one transition per call.
  void OnUpdate();

  // Classes of the current and the previous state; empty until there is one.
  std::optional<std::type_index> GetCurrentStateType() const;
  std::optional<std::type_index> GetPreviousStateType() const;

  void SetParameter(const std::string& key, std::any value);
  // The stored value, or an empty one (with a warning) when the key was never set.
  std::any GetParameter(const std::string& key) const;
  // The stored value as a T; T{} with a warning when it is missing or holds another type (a
  // double stored as 1.0 is not a float).
  template <class T>
  T GetParameter(const std::string& key) const {
    const std::any* value = FindParameter(key);
    if (!value) return T{};
    if (const T* typed = std::any_cast<T>(value)) return *typed;
    WarnParameterType(key, value->type(), typeid(T));
    return T{};
  }

 protected:
  void SetState(FSMState* state);
  void ReturnToPreviousState();
  FSMState* CurrentState() const { return _currentState; }

 private:
  FSMState* AddOwnedState(std::unique_ptr<FSMState> state);
  const std::any* FindParameter(const std::string& key) const;
  static void WarnParameterType(const std::string& key, const std::type_info& held, const std::type_info& wanted);

  FSMState* _currentState = nullptr;
  FSMState* _previousState = nullptr;
  std::map<std::type_index, std::unique_ptr<FSMState>> _states;
  std::map<std::string, std::any, std::less<>> _parameters;
};

}  // namespace Tessel::Fsm
