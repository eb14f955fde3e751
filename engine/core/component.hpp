#pragma once
// A behaviour attached to a scene object. The engine calls its hooks; the lifecycle of one
// component, in the order it happens:
//
//   OnCreate       once, when its object is first active in the hierarchy (at creation if it is)
//   OnActivate     each time it becomes enabled while its object is active in the hierarchy
//   OnFirstFrame   once, before its first OnFrame (phase 3 of the frame)
//   OnPhysicsStep / OnFrame / OnLateFrame, contact and trigger hooks: while enabled and active
//   OnDeactivate   each time it stops being enabled or its object stops being active
//   OnDestroy      once, at the end of the frame in which it (or its object) was destroyed,
//                  only if OnCreate ran
//
// OnFocusChange / OnPauseChange reach enabled components of active objects.
// Frame order and phases are written down in engine.hpp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class SceneObject;
class Transform;
struct Contact;
class Collider;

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
  bool IsCreated() const { return _created; }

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

  // Hooks.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  virtual void OnFocusChange(bool /*hasFocus*/) {}
  virtual void OnPauseChange(bool /*paused*/) {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ContentReader;
  friend class ContentLibrary;
  SceneObject* _owner = nullptr;
  size_t _listIndex = SIZE_MAX;  // slot in the engine's creation-ordered list
  bool _enabled = true;
  bool _created = false;
  bool _activated = false;
  bool _started = false;
  bool _startQueued = false;
  bool _destroyQueued = false;
  bool _destroyed = false;
};

}  // namespace engine
