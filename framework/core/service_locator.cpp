/*
 * Passes the engine's frame, physics, focus and pause hooks on to the listed systems and holds the
 * parts of registration and lookup that need no template. Only the per-frame update waits for the
 * ready flag. Lookup results are cached against a version number, which a change of the list must
 * raise.
 */
#include "framework/core/service_locator.hpp"

#include "engine/reflect/type_builder.hpp"

#include <algorithm>

namespace Tessel {

void ServiceLocator::Describe(engine::TypeBuilder<ServiceLocator>& t) {
  t.Base<engine::Component>();
  t.Field("_systems", &ServiceLocator::_systems);
}

// Empty slots do not hold readiness back, and an empty list is ready at the first poll. The flag
// is never lowered again, so a system added later is not waited for.
void ServiceLocator::CheckSystemsReady() {
  if (_isReady) return;
  for (const auto& ref : _systems)
    if (System* s = ref.Get(); s && !s->IsReady()) return;
  _isReady = true;
}

// The loops index the list, so a system destroyed meanwhile reads as an empty slot and is skipped.
void ServiceLocator::OnFrame() {
  if (!_isReady) {
    CheckSystemsReady();
    return;
  }
  for (size_t i = 0; i < _systems.size(); ++i)
    if (System* s = _systems[i].Get()) s->OnUpdate();
}

void ServiceLocator::OnLateFrame() {
  for (size_t i = 0; i < _systems.size(); ++i)
    if (System* s = _systems[i].Get()) s->OnLateUpdate();
}

void ServiceLocator::OnPhysicsStep() {
  for (size_t i = 0; i < _systems.size(); ++i)
    if (System* s = _systems[i].Get()) s->OnFixedUpdate();
}

void ServiceLocator::OnFocusChange(bool hasFocus) {
  for (size_t i = 0; i < _systems.size(); ++i)
    if (System* s = _systems[i].Get()) s->_OnApplicationFocus(hasFocus);
}

void ServiceLocator::OnPauseChange(bool paused) {
  for (size_t i = 0; i < _systems.size(); ++i)
    if (System* s = _systems[i].Get()) s->_OnApplicationPause(paused);
}

void ServiceLocator::OnGameLoaded() {
  // Set before the loop, so a handler that asks GameLoaded already gets true.
  _gameLoaded = true;
  for (size_t i = 0; i < _systems.size(); ++i)
    if (System* s = _systems[i].Get()) {
      engine::Log::Info("[Core] OnGameLoaded reached " + ShortTypeName(typeid(*s)));
      s->OnGameLoaded();
    }
}

size_t ServiceLocator::NewLookupSlot() {
  // One counter serves every looked-up type, giving each its own index into the cache.
  static size_t next = 0;
  return next++;
}

void ServiceLocator::Remove(System* system) {
  if (!system) return;
  std::erase_if(_systems, [system](const engine::Ref<System>& ref) { return ref.Get() == system; });
  // Without a new version, a removal followed by an addition would restore the old list size and
  // could leave stale lookups looking current.
  ++_version;
  engine::Destroy(&system->sceneObject());
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::ServiceLocator, "Tessel.ServiceLocator") { Tessel::ServiceLocator::Describe(t); }
