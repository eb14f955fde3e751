#pragma once
// The process-wide holder of the systems. Its list is authored in the start-up scene (or filled
// by AddSystem) and its order is the order of every fan-out:
//
//   frame hook        not ready yet: poll IsReady of every system, nothing else this frame;
//                     ready: OnUpdate of every system
//   late-frame hook   OnLateUpdate of every system, from the first frame
//   physics-step hook OnFixedUpdate of every system, from the first frame
//   focus / pause     _OnApplicationFocus / _OnApplicationPause of every system
//
// Anyone finds a system by type; a lookup by a base class returns the first registered system
// derived from it:
//
//   auto* loader = ServiceLocator::GetSystem<LevelLoaderSystemBase>();
//
// A lookup is remembered per type until the list changes (or the system found is destroyed), so
// asking every frame costs no search. Once the locator has been destroyed the static operations
// return null and do nothing.
// The list must not change while a fan-out walks it (from inside a system's handlers).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/core/mono_singleton.hpp"
#include "framework/core/system.hpp"
#include "framework/core/type_names.hpp"

namespace Tessel {

class ServiceLocator : public MonoSingleton<ServiceLocator> {
 public:
  // Creates a system of type T on a new child object of the locator and registers it.
  template <class T>
  static T* AddSystem() {
    ServiceLocator* self = IsAlive() ? Instance() : nullptr;
    return self ? self->RegisterNew<T>() : nullptr;
  }
  // Registers an existing system; its object stays where it is.
  template <class T>
  static T* AddSystem(T* system) {
    ServiceLocator* self = IsAlive() ? Instance() : nullptr;
    return self ? self->RegisterExisting<T>(system) : nullptr;
  }
  // The first registered system that is a T (exactly or by derivation), or null.
  template <class T>
  static T* GetSystem() {
    // No engine (shutdown, or code outside a run) means no locator: nothing is found.
    ServiceLocator* self = IsAlive() ? Instance() : nullptr;
    return self ? self->Find<T>() : nullptr;
  }
  // Unregisters what GetSystem<T>() would return and destroys its object (at the end of the frame).
  template <class T>
  static void RemoveSystem() {
    if (ServiceLocator* self = IsAlive() ? Instance() : nullptr) self->Remove(self->Find<T>());
  }

  bool Isready() const { return _isReady; }
  // Announces the loaded game to every system in list order.
  void OnGameLoaded();
  // The game has been announced.
  bool GameLoaded() const { return _gameLoaded; }
  // The game scene could not be brought in, so the game will never be announced: the run has
  // nothing to show and should end rather than wait.
  void OnGameFailed() { _gameFailed = true; }
  bool GameFailed() const { return _gameFailed; }

  const std::vector<engine::Ref<System>>& Systems() const { return _systems; }

  void OnFrame() final;
  void OnLateFrame() final;
  void OnPhysicsStep() final;
  void OnFocusChange(bool hasFocus) final;
  void OnPauseChange(bool paused) override;

  // Authored fields, for the type registry.
  static void Describe(engine::TypeBuilder<ServiceLocator>& t);

 private:
  template <class T>
  T* Find() const {
    const size_t slot = LookupSlot<T>();
    if (slot >= _found.size()) _found.resize(slot + 1);
    Found& found = _found[slot];
    if (found.version == _version && found.listSize == _systems.size() && (!found.typed || found.system))
      return static_cast<T*>(found.typed);
    T* first = nullptr;
    found.system = nullptr;
    for (const auto& ref : _systems)
      if ((first = dynamic_cast<T*>(ref.Get()))) {
        found.system = ref;
        break;
      }
    found.typed = first;
    found.version = _version;
    found.listSize = _systems.size();
    return first;
  }

  // What Find<T> found (null: nothing), as of a version of the list.
  struct Found {
    uint64_t version = 0;
    size_t listSize = 0;
    void* typed = nullptr;
    engine::Ref<System> system;  // to tell when it has been destroyed
  };
  static size_t NewLookupSlot();
  template <class T>
  static size_t LookupSlot() {
    static const size_t slot = NewLookupSlot();
    return slot;
  }

  template <class T>
  bool RefuseDuplicate() const {
    if (!Find<T>()) return false;
    engine::Log::Error("The System " + ShortTypeName(typeid(T)) + " is already created");
    return true;
  }

  template <class T>
  T* RegisterNew() {
    if (RefuseDuplicate<T>()) return nullptr;
    engine::SceneObject* holder = engine::Engine::Instance()->CreateObject(ShortTypeName(typeid(T)), sceneObject().GetScene());
    holder->transform().SetParent(&transform(), false);
    T* system = holder->AddComponent<T>();
    _systems.emplace_back(system);
    ++_version;
    return system;
  }

  template <class T>
  T* RegisterExisting(T* system) {
    if (!system || RefuseDuplicate<T>()) return nullptr;
    _systems.emplace_back(system);
    ++_version;
    return system;
  }

  void Remove(System* system);
  void CheckSystemsReady();

  std::vector<engine::Ref<System>> _systems;
  uint64_t _version = 1;  // of the list, counted up by every change
  mutable std::vector<Found> _found;  // by LookupSlot
  bool _isReady = false;
  bool _gameLoaded = false;
  bool _gameFailed = false;
};

}  // namespace Tessel
