/*
 * Keeps a process-wide map from an aspect type's key to the objects registered under it. Add
 * creates a type's list on first use, and Remove leaves the list in place when it empties, so a
 * lookup can return an empty list as well as null.
 */
#include "framework/core/aspect_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "framework/core/object_key.hpp"

namespace Tessel {

void AspectManager::Add(engine::SceneObject* go, const AspectType* aspectType) {
  if (!aspectType) return;
  _aspectsDict[ObjectKey(*aspectType)].emplace_back(go);
}

void AspectManager::Remove(engine::SceneObject* go, const AspectType* aspectType) {
  auto it = aspectType ? _aspectsDict.find(ObjectKey(*aspectType)) : _aspectsDict.end();
  if (it == _aspectsDict.end()) {
    engine::Log::Error("Aspect not found", go);
    return;
  }
  ObjectList& list = it->second;
  const engine::ObjectHandle handle = go ? go->Handle() : engine::ObjectHandle{};
  auto entry = std::find_if(list.begin(), list.end(), [&](const auto& ref) { return ref.Handle() == handle; });
  // An object missing from an existing list is passed over without an error.
  if (entry != list.end()) list.erase(entry);
}

AspectManager::ObjectList* AspectManager::GetObjectsWithAspect(const AspectType* aspectType) {
  if (!aspectType) return nullptr;
  auto it = _aspectsDict.find(ObjectKey(*aspectType));
  return it == _aspectsDict.end() ? nullptr : &it->second;
}

}  // namespace Tessel
