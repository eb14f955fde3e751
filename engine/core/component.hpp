#pragma once
// A behaviour attached to a scene object. The engine calls its hooks; the lifecycle of one
// component, in the order it happens:
//
//   OnCreate       once, when its object is first active in the hierarchy (at creation if it is)
//   OnActivate     each time it becomes enabled while its object is active in the hierarchy
//   OnFirstFrame   once, before its first OnFrame (phase 3 of the frame)
//   OnPhysicsStep / OnFrame / OnLateFrame, contact and trigger hooks: while enabled and active
//   OnDeactivate   each time it stops being enabled or its object stops being active
//   OnDestroy      once, at the end of the frame in which it (or its object) was destroyed
//                  (at once for DestroyImmediate), only if OnCreate ran
//
// Any hook may destroy or deactivate its own object, or itself: the engine stops what it was
// doing for them and runs only the hooks the change calls for. AddComponent and Instantiate
// return null when the new component's or copy's own hooks destroyed it.
//
// OnFocusChange / OnPauseChange reach enabled components of active objects.
// Frame order and phases are written down in engine.hpp.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/palette_bindings.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class SceneObject;
class Transform;
struct Contact;
class Collider;
namespace detail {
struct CoreAccess;
}

// Where a component is in its lifecycle. Only the engine moves it along, running one hook per
// step; the state changes before the hook runs, so a hook that calls back into the engine sees it.
//
//   Attached --OnCreate--> Created --OnActivate--> Activated --OnFirstFrame--> Running
//                            ^-----OnDeactivate-------'                         |   ^
//                                        Deactivated <-------OnDeactivate-------'   |
//                                             '--------------OnActivate-------------'
//   any --destroyed--> Destroyed (OnDestroy, if it was created), after OnDeactivate if it was active;
//                      DestroyImmediate of a component holds it in Destroying meanwhile
enum class ComponentState : uint8_t {
  Attached,     // on an object not active in the hierarchy since; no hook has run
  Created,      // OnCreate ran; inactive, its first frame still to come
  Activated,    // active, waiting for its first frame
  Running,      // active and past its first frame: the frame hooks reach it
  Deactivated,  // inactive after its first frame (disabled, or its object inactive)
  Destroying,   // being destroyed; nothing brings it up again
  Destroyed,    // OnDestroy ran (or was not due because OnCreate never ran)
};

// Hooks the engine calls on every component that may implement them, over and over. The base
// class's own versions of these mark the component as leaving the hook out, and from then on the
// engine skips it there (most components implement none of them). So an override never calls
// Component's own version of these hooks.
enum class RepeatedHook : uint8_t {
  PhysicsStep = 1 << 0,
  Frame = 1 << 1,
  LateFrame = 1 << 2,
  ContactBegin = 1 << 3,
  ContactStay = 1 << 4,
  ContactEnd = 1 << 5,
  TriggerEnter = 1 << 6,
  TriggerExit = 1 << 7,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& sceneObject() const { return *_owner; }
  Transform& transform() const;
  std::string ToString() const override;
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  ComponentState State() const { return _state; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  bool CompareTag(const std::string& tag) const;

  // Resumable routines; they run on the engine clock and stop when this component is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls the operation after `seconds` of game time unless cancelled or this component dies.
  void Invoke(std::function<void()> operation, float seconds);
  // By registered method name; an unknown name is logged as an error.
  void Invoke(const std::string& methodName, float seconds);
  void CancelInvoke();
  bool IsInvoking() const;

  // Colour fields that follow the palette (palette_bindings.hpp); filled by the content reader.
  const PaletteBindings& PaletteColours() const { return _paletteColours; }

  // Hooks.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() { LeaveOut(RepeatedHook::Frame); }
  virtual void OnLateFrame() { LeaveOut(RepeatedHook::LateFrame); }
  virtual void OnPhysicsStep() { LeaveOut(RepeatedHook::PhysicsStep); }
  virtual void OnContactBegin(const Contact&) { LeaveOut(RepeatedHook::ContactBegin); }
  virtual void OnContactStay(const Contact&) { LeaveOut(RepeatedHook::ContactStay); }
  virtual void OnContactEnd(const Contact&) { LeaveOut(RepeatedHook::ContactEnd); }
  virtual void OnTriggerEnter(Collider&) { LeaveOut(RepeatedHook::TriggerEnter); }
  virtual void OnTriggerExit(Collider&) { LeaveOut(RepeatedHook::TriggerExit); }
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  virtual void OnFocusChange(bool /*hasFocus*/) {}
  virtual void OnPauseChange(bool /*paused*/) {}

  // False once the engine has seen that this component's class leaves the hook out.
  bool MayImplement(RepeatedHook hook) const { return !(_leftOut & static_cast<uint8_t>(hook)); }

 private:
  friend class Engine;
  friend struct detail::CoreAccess;
  SceneObject* _owner = nullptr;
  void LeaveOut(RepeatedHook hook) { _leftOut |= static_cast<uint8_t>(hook); }

  size_t _listIndex = SIZE_MAX;  // slot in the engine's creation-ordered list
  uint64_t _order = 0;            // place in creation order; never changes
  // Slots in the engine's lists of the physics-step, frame and late-frame hooks (kNoSlot: not there).
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  uint32_t _hookSlots[3] = {kNoSlot, kNoSlot, kNoSlot};
  uint8_t _leftOut = 0;  // RepeatedHook bits
  bool _enabled = true;
  ComponentState _state = ComponentState::Attached;
  PaletteBindings _paletteColours;
};

namespace detail {
template <class M>
struct MemberOf;
template <class R, class K, class... A>
struct MemberOf<R (K::*)(A...)> {
  using Class = K;
};
// Whether a hook named through some class is Component's own: a class that does not override a
// hook names Component's member.
template <class M>
inline constexpr bool ComponentsOwn = std::is_same_v<typename MemberOf<M>::Class, Component>;
}  // namespace detail

// The repeated hooks class C leaves to Component's own versions (RepeatedHook bits), known
// without calling any. A hook C declares where others cannot name it counts as implemented.
template <class C>
constexpr uint8_t InheritedRepeatedHooks() {
  uint8_t bits = 0;
  auto add = [&bits](bool inherited, RepeatedHook hook) {
    if (inherited) bits |= static_cast<uint8_t>(hook);
  };
  if constexpr (requires { &C::OnPhysicsStep; }) add(detail::ComponentsOwn<decltype(&C::OnPhysicsStep)>, RepeatedHook::PhysicsStep);
  if constexpr (requires { &C::OnFrame; }) add(detail::ComponentsOwn<decltype(&C::OnFrame)>, RepeatedHook::Frame);
  if constexpr (requires { &C::OnLateFrame; }) add(detail::ComponentsOwn<decltype(&C::OnLateFrame)>, RepeatedHook::LateFrame);
  if constexpr (requires { &C::OnContactBegin; }) add(detail::ComponentsOwn<decltype(&C::OnContactBegin)>, RepeatedHook::ContactBegin);
  if constexpr (requires { &C::OnContactStay; }) add(detail::ComponentsOwn<decltype(&C::OnContactStay)>, RepeatedHook::ContactStay);
  if constexpr (requires { &C::OnContactEnd; }) add(detail::ComponentsOwn<decltype(&C::OnContactEnd)>, RepeatedHook::ContactEnd);
  if constexpr (requires { &C::OnTriggerEnter; }) add(detail::ComponentsOwn<decltype(&C::OnTriggerEnter)>, RepeatedHook::TriggerEnter);
  if constexpr (requires { &C::OnTriggerExit; }) add(detail::ComponentsOwn<decltype(&C::OnTriggerExit)>, RepeatedHook::TriggerExit);
  return bits;
}

}  // namespace engine
