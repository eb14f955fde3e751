/*
 * Lends out reusable copies of template objects. CreatePool ties a template to a pool through a
 * factory that makes its copies; Spawn finds or creates that pool, takes a copy and records in
 * instanceLookup which pool lent it, and Release follows that record to hand the copy back.
 * Changes raise the dirty flag, which OnUpdate lowers once it has logged the totals.
 */
#include "framework/core/pool_system.hpp"

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"

namespace Tessel {

PoolSystem::Pool& PoolSystem::CreatePool(const engine::SceneObject& prefab, int size) {
  // A caller that may meet an existing pool must look first, as Spawn does; WarmPool lets the
  // exception through.
  if (prefabLookup.count(const_cast<engine::SceneObject*>(&prefab)))
    throw std::logic_error("Pool for prefab " + prefab.Name() + " has already been created");
  engine::Ref<engine::SceneObject> source(const_cast<engine::SceneObject*>(&prefab));
  // The factory outlives this call inside the pool and captures the system itself, so a pool must
  // not outlive its system; _pools owns them for that reason. Once the template is destroyed the
  // factory yields an empty reference.
  auto factory = [this, source]() -> engine::Ref<engine::SceneObject> {
    const engine::SceneObject* original = source.Get();
    if (!original) return {};
    // The parent is read for each copy, so a changed root affects later copies and leaves existing
    // ones where they are.
    engine::SceneObject* parent = root.Get();
    return engine::Instantiate(*original, parent ? &parent->transform() : nullptr);
  };
  // The pool sits behind a unique_ptr because both lookup maps keep raw pointers to it, which must
  // stay valid when the vector grows.
  _pools.push_back({source, std::make_unique<Pool>(factory, size)});
  Pool& pool = *_pools.back().pool;
  prefabLookup[source] = &pool;
  dirty = true;
  return pool;
}

void PoolSystem::WarmPool(const engine::SceneObject& prefab, int size) { CreatePool(prefab, size); }

engine::SceneObject* PoolSystem::Spawn(const engine::SceneObject& prefab) {
  return Spawn(prefab, engine::Vec3::Zero(), engine::Quat::Identity());
}

engine::SceneObject* PoolSystem::Spawn(const engine::SceneObject& prefab, const engine::Vec3& position,
                                       const engine::Quat& rotation) {
  auto found = prefabLookup.find(const_cast<engine::SceneObject*>(&prefab));
  Pool& pool = found != prefabLookup.end() ? *found->second : CreatePool(prefab, 1);
  // A copy destroyed behind the pool's back stays in its container, marked in use, and is
  // passed over; the search then ends with a fresh copy.
  engine::SceneObject* clone = nullptr;
  // The limit is fixed before the first attempt: a pool of 3 copies gets 4 tries, enough to pass 3
  // destroyed copies and still ask for a fresh one.
  for (int attempt = 0, limit = pool.Count() + 1; !clone && attempt < limit; ++attempt) {
    clone = pool.GetItem().Get();
    if (!clone) engine::Log::Error("Object Pool for Prefab: " + prefab.Name() + " lost a copy destroyed outside the pool");
  }
  dirty = true;
  if (!clone) return nullptr;
  // Placement comes before activation, so code that runs on activation already sees the new
  // position and rotation.
  clone->transform().SetPosition(position);
  clone->transform().SetRotation(rotation);
  clone->SetActive(true);
  instanceLookup[clone] = &pool;
  return clone;
}

void PoolSystem::Release(engine::SceneObject* clone) {
  if (!clone) {
    engine::Log::Warning("No pool contains the object: null");
    return;
  }
  clone->SetActive(false);
  auto it = instanceLookup.find(clone);
  if (it == instanceLookup.end()) {
    engine::Log::Warning("No pool contains the object: " + clone->Name());
    return;
  }
  it->second->ReleaseItem(engine::Ref<engine::SceneObject>(clone));
  // With the record gone, releasing the same copy a second time ends in the warning above instead
  // of freeing it twice.
  instanceLookup.erase(it);
  dirty = true;
}

const PoolSystem::Pool* PoolSystem::GetPool(const engine::SceneObject& prefab) const {
  auto it = prefabLookup.find(const_cast<engine::SceneObject*>(&prefab));
  return it == prefabLookup.end() ? nullptr : it->second;
}

void PoolSystem::OnUpdate() {
  // The flag stays raised while logging is off, so switching logStatus on later still reports the
  // changes made before.
  if (!logStatus || !dirty) return;
  for (const PrefabPool& entry : _pools) {
    const engine::SceneObject* prefab = entry.prefab.Get();
    engine::Log::Info(engine::Format("Object Pool for Prefab: {0} In Use: {1} Total {2}",
                                     {prefab ? prefab->Name() : "null", std::to_string(entry.pool->CountUsedItems()),
                                      std::to_string(entry.pool->Count())}));
  }
  dirty = false;
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::PoolSystem, "Tessel.PoolSystem") {
  t.Base<Tessel::System>();
  t.Field("logStatus", &Tessel::PoolSystem::logStatus);
  t.Field("root", &Tessel::PoolSystem::root);
}
