/*
 * Carries out a component's requests by passing them to its owner or to the current engine. Name,
 * tag and transform come from the owner; routines and delayed calls are kept by the engine under
 * this component, so they need a current engine.
 */
#include "engine/core/component.hpp"

#include "engine/core/core_access.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _owner->transform(); }

const std::string& Component::Name() const { return _owner->Name(); }

std::string Component::ToString() const {
  const TypeInfo* t = Type();
  return (_owner ? _owner->Name() : std::string("?")) + " (" + (t ? t->ShortName() : std::string("Component")) + ")";
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // Without an engine or an owner, or on a template, only the flag changes and no hook runs.
  if (Engine* e = Engine::Instance(); e && _owner && !_owner->IsTemplate())
    detail::CoreAccess::SetComponentEnabled(*e, *this, enabled);
  else
    _enabled = enabled;
}

bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }

bool Component::CompareTag(const std::string& tag) const { return _owner->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // Destroying and Destroyed come last in the enum, so this refuses both; the caller gets an empty
  // handle.
  if (_state >= ComponentState::Destroying) return {};
  return Engine::Instance()->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Instance()->Routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Instance()->Routines().StopAll(this); }

void Component::Invoke(std::function<void()> operation, float seconds) {
  detail::CoreAccess::AddInvoke(*Engine::Instance(), *this, std::move(operation), seconds);
}

void Component::Invoke(const std::string& methodName, float seconds) {
  const TypeInfo* t = Type();
  // Checked now, so that a wrong name is reported at the call and not after the delay.
  if (!t || !t->FindMethod(methodName)) {
    Log::Error("Invoke: " + ToString() + " has no operation named " + methodName, this);
    return;
  }
  // The name is captured by copy, as the caller's string may be gone when the call comes due.
  Invoke([this, t, methodName]() { t->CallMethod(this, methodName); }, seconds);
}

void Component::CancelInvoke() { detail::CoreAccess::CancelInvokes(*Engine::Instance(), *this); }

bool Component::IsInvoking() const { return detail::CoreAccess::HasInvokes(*Engine::Instance(), *this); }

}  // namespace engine
