/*
 * Owns the states and moves between them. OnUpdate steps the current state and passes the event it
 * returns to Trigger, which looks up the target and hands it to SetState, where every change is
 * made. Parameters are kept apart as values of any type under text keys.
 */
#include "framework/core/finite_state_machine.hpp"

#include "engine/core/log.hpp"
#include "framework/core/type_names.hpp"

namespace Tessel::Fsm {

FSMState* FiniteStateMachine::AddOwnedState(std::unique_ptr<FSMState> state) {
  if (!state) {
    engine::Log::Error("[FSM] State is null");
    return nullptr;
  }
  // Through a reference: typeid of an expression that calls a function reads as a side effect.
  const FSMState& added = *state;
  const std::type_index type = typeid(added);
  // Leaves an existing entry untouched; a new one starts out null and is filled below. A rejected
  // state is destroyed on return.
  auto [slot, isNew] = _states.try_emplace(type);
  if (!isNew) {
    engine::Log::Error("[FSM] A state of class " + FullTypeName(type) + " is already added. Ignored.");
    return nullptr;
  }
  slot->second = std::move(state);
  FSMState* raw = slot->second.get();
  // The first state's OnEnter therefore runs before the caller gets the pointer back.
  if (!_currentState) SetState(raw);
  return raw;
}

void FiniteStateMachine::SetState(FSMState* state) {
  if (!state) {
    engine::Log::Warning("[FSM] state cannot be null");
    return;
  }
  if (FSMState* old = _currentState) {
    _previousState = old;
    old->OnExit();
  }
  // Set before OnEnter, so an event triggered in there is looked up in the new state's
  // transitions.
  _currentState = state;
  state->OnEnter();
}

void FiniteStateMachine::Trigger(const FsmEvent& fsmEvent) {
  if (!_currentState) {
    engine::Log::Error("[FSM] Trigger before any state was added");
    return;
  }
  if (FSMState* next = _currentState->GetTransitionState(fsmEvent)) SetState(next);
}

void FiniteStateMachine::OnUpdate() {
  if (!_currentState) return;
  // Tests whether an event is present, not its text: an empty name would still be triggered.
  if (FsmEvent fsmEvent = _currentState->OnUpdate()) Trigger(fsmEvent);
}

// SetState records the state being left as the previous one, so repeated calls alternate: after A
// to B, the first call returns to A and the second to B.
void FiniteStateMachine::ReturnToPreviousState() {
  if (_previousState)
    SetState(_previousState);
  else
    engine::Log::Error("No previous state set for FSM");
}

std::optional<std::type_index> FiniteStateMachine::GetCurrentStateType() const {
  if (!_currentState) return std::nullopt;
  // Dereferenced so that typeid gives the state's own class rather than FSMState.
  return std::type_index(typeid(*_currentState));
}

std::optional<std::type_index> FiniteStateMachine::GetPreviousStateType() const {
  if (!_previousState) return std::nullopt;
  return std::type_index(typeid(*_previousState));
}

void FiniteStateMachine::SetParameter(const std::string& key, std::any value) {
  // Setting a key again replaces the value and may change its type.
  _parameters.insert_or_assign(key, std::move(value));
}

// Returns a pointer into the map, so the typed GetParameter can inspect the value without copying
// the whole std::any.
const std::any* FiniteStateMachine::FindParameter(const std::string& key) const {
  auto it = _parameters.find(key);
  if (it != _parameters.end()) return &it->second;
  engine::Log::Warning(engine::Format("FSM: key '{0}' not found in parameters", {key}));
  return nullptr;
}

std::any FiniteStateMachine::GetParameter(const std::string& key) const {
  const std::any* value = FindParameter(key);
  return value ? *value : std::any{};
}

void FiniteStateMachine::WarnParameterType(const std::string& key, const std::type_info& held,
                                           const std::type_info& wanted) {
  engine::Log::Warning(engine::Format("FSM: key '{0}' holds a {1}, not a {2}",
                                      {key, FullTypeName(held), FullTypeName(wanted)}));
}

}  // namespace Tessel::Fsm
