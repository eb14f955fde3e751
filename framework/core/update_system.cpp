/*
 * Drives registered components through a frame, a physics and a late pass, all by way of Dispatch,
 * which walks the buckets in execution order and filters by flag, layer and play state. Register
 * and Unregister change a bucket at once between passes; during a pass they queue the request
 * instead. OnLateUpdate replays the queues after its own pass, so the late pass must come last in
 * a frame for changes to land there.
 */
#include "framework/core/update_system.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"

namespace Tessel {

// Buckets and layer tables are ready from construction rather than from the creation hook, so a
// component that registers earlier in its scene's hierarchy than the dispatcher is not lost.
UpdateSystem::UpdateSystem() {
  _scaleTimes.fill(1.0f);
  _playStates.fill(true);
}

bool UpdateSystem::Contains(const ComponentList& list, engine::ObjectHandle component) const {
  for (const auto& ref : list.components)
    if (ref.Handle() == component) return true;
  return false;
}

// Closes the gap instead of swapping in the last entry, because the order within a bucket is the
// order of the calls. Handles are compared, so an entry whose component is already destroyed can
// still be found.
bool UpdateSystem::Erase(ComponentList& list, engine::ObjectHandle component) {
  auto& v = list.components;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].Handle() == component) {
      v.erase(v.begin() + static_cast<long>(i));
      return true;
    }
  return false;
}

void UpdateSystem::Register(BaseComponent* component) {
  if (!component) {
    engine::Log::Error("Component can not be null");
    return;
  }
  ComponentList& bucket = _componentList[component->ExecutionOrder()];
  if (Contains(bucket, component->Handle())) {
    engine::Log::Error("Updateable Component already registered", &component->sceneObject());
    return;
  }
  // True only while Dispatch runs. A queued component is neither called nor counted until the
  // replay passes it through here again.
  if (_isIterating) {
    _componentsToAdd.components.emplace_back(component);
    return;
  }
  bucket.components.emplace_back(component);
  ++_count;
}

void UpdateSystem::Unregister(BaseComponent* component) {
  if (!component) {
    engine::Log::Error("Component can not be null");
    return;
  }
  // Only this bucket is searched, so a component must report the same execution order here as when
  // it registered.
  ComponentList& bucket = _componentList[component->ExecutionOrder()];
  if (!Contains(bucket, component->Handle())) {
    // Registered and unregistered within one pass: the two requests cancel out, so a component
    // that is about to be freed never lands in a bucket.
    if (_isIterating && Erase(_componentsToAdd, component->Handle())) return;
    engine::Log::Error("Updateable Component not registered: ", &component->sceneObject());
    return;
  }
  // Erasing now would shift the entries under Dispatch's index: with entry 2 removed during its
  // own call, entry 3 would move to 2 and be skipped. Until the replay the entry stays in its
  // bucket and can still be called.
  if (_isIterating) {
    _componentsToRemove.components.emplace_back(component);
    return;
  }
  Erase(bucket, component->Handle());
  --_count;
}

// A destroyed component can no longer be asked for its execution order, so the buckets are
// searched one by one. The count drops only if an entry is found.
void UpdateSystem::ForgetDestroyed(engine::ObjectHandle component) {
  for (auto& bucket : _componentList)
    if (Erase(bucket, component)) {
      --_count;
      return;
    }
}

bool UpdateSystem::IsUpdateable(const BaseComponent& component) const {
  if (!component.IsActiveAndEnabled()) return false;
  const int layer = component.sceneObject().Layer();
  // The shift binds tighter than the mask. With the default 0x7FFFFFFF, layer 5 leaves bit 1 and
  // passes, while layer 31 leaves 0 and is refused.
  return (layerMask >> layer & 1u) != 0 && _playStates[static_cast<size_t>(layer)];
}

void UpdateSystem::Dispatch(Pass pass) {
  // Nothing registered (the game's own components take the engine's hooks): the walk over every
  // execution order's bucket, three times a frame, would find none.
  if (_count == 0) return;
  // The destructor lowers the flag even when a handler throws; left raised, it would make later
  // requests between passes queue up too.
  struct IteratingScope {
    bool& flag;
    explicit IteratingScope(bool& f) : flag(f) { flag = true; }
    ~IteratingScope() { flag = false; }
  } iterating(_isIterating);
  const float deltaTime = engine::Time::DeltaTime();
  for (auto& bucket : _componentList) {
    const auto& components = bucket.components;
    // The size is read again before every step; entries read as empty once destroyed.
    for (size_t i = 0; i < components.size(); ++i) {
      BaseComponent* c = components[i].Get();
      if (!c) continue;
      switch (pass) {
        // Only this pass uses the layer scale: a frame of 0.02 s at scale 0.5 hands over 0.01 s.
        // Scale 0 still calls the component, with zero time; switching the play state off is what
        // stops the calls.
        case Pass::Frame:
          if (c->updateable && IsUpdateable(*c))
            c->OnUpdate(deltaTime * _scaleTimes[static_cast<size_t>(c->sceneObject().Layer())]);
          break;
        case Pass::Physics:
          if (c->fixedUpdateable && IsUpdateable(*c)) c->OnFixedUpdate();
          break;
        case Pass::Late:
          if (c->lateUpdateable && IsUpdateable(*c)) c->OnLateUpdate();
          break;
      }
    }
  }
}

void UpdateSystem::OnUpdate() { Dispatch(Pass::Frame); }
void UpdateSystem::OnFixedUpdate() { Dispatch(Pass::Physics); }

// The replay runs even when Dispatch returned early for want of components.
void UpdateSystem::OnLateUpdate() {
  Dispatch(Pass::Late);
  AddAndRemoveDelayedComponents();
}

// Must run outside a pass: with _isIterating raised, Register would append to the very queue being
// walked. Removals go first, then additions, and both queues are emptied at the end.
void UpdateSystem::AddAndRemoveDelayedComponents() {
  for (const auto& ref : _componentsToRemove.components) {
    if (BaseComponent* c = ref.Get())
      Unregister(c);
    else
      ForgetDestroyed(ref.Handle());
  }
  // A component destroyed while waiting is dropped silently; it was never counted, so the count
  // needs no correction.
  for (const auto& ref : _componentsToAdd.components)
    if (BaseComponent* c = ref.Get()) Register(c);
  _componentsToRemove.components.clear();
  _componentsToAdd.components.clear();
}

// An unknown layer yields 0, which a layer scaled to 0 returns as well; only the error line tells
// them apart.
float UpdateSystem::GetScaleTime(const std::string& layerName) const {
  const int layer = engine::Layers::ToIndex(layerName);
  if (layer >= 0) return _scaleTimes[static_cast<size_t>(layer)];
  engine::Log::Error("Layer " + layerName + " doesn't exist");
  return 0;
}

bool UpdateSystem::GetPlayState(const std::string& layerName) const {
  const int layer = engine::Layers::ToIndex(layerName);
  if (layer >= 0) return _playStates[static_cast<size_t>(layer)];
  engine::Log::Error("Layer " + layerName + " doesn't exist");
  return false;
}

// Each set bit selects the layer of that number: mask 0x5 changes layers 0 and 2, and an empty
// mask changes nothing.
void UpdateSystem::SetScaleTime(engine::LayerMask mask, float value) {
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (mask >> layer & 1u) _scaleTimes[static_cast<size_t>(layer)] = value;
}

void UpdateSystem::SetPlayState(engine::LayerMask mask, bool value) {
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (mask >> layer & 1u) _playStates[static_cast<size_t>(layer)] = value;
}

}  // namespace Tessel

// Only the layer mask is authored. Scales and play states begin at 1 and on with each new
// instance.
PAWTRAIL_REFLECT(Tessel::UpdateSystem, "Tessel.UpdateSystem") {
  t.Base<Tessel::System>();
  t.Field("layerMask", &Tessel::UpdateSystem::layerMask);
}
