/*
 * Stores a state's transitions by event name and finds the target for an event.
 */
#include "framework/core/fsm_state.hpp"

#include "engine/core/log.hpp"

namespace Tessel::Fsm {

FSMState* FSMState::On(const std::string& fsmEvent, FSMState* state) {
  // `emplace` keeps the first target when the event is already present.
  if (!_transitions.emplace(fsmEvent, state).second)
    engine::Log::Warning("[FSM] Transition already set for this state. Ignored.");
  return this;
}

FSMState* FSMState::GetTransitionState(const FsmEvent& fsmEvent) const {
  if (!fsmEvent) {
    engine::Log::Warning("[FSM] Event cannot be null");
    return nullptr;
  }
  auto it = _transitions.find(*fsmEvent);
  // On null, the machine's Trigger stays in the current state.
  return it == _transitions.end() ? nullptr : it->second;
}

}  // namespace Tessel::Fsm
