/*
 * Keeps two maps in step: id to entity for lookups, and entity handle to registered id for leaving
 * and for recovering a lost id. Registration settles the id first and only then writes both maps.
 */
#include "framework/core/entity_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/entity.hpp"
#include "framework/core/guid.hpp"
#include "framework/core/object_key.hpp"

namespace Tessel {

void EntityManager::RegisterEntity(Entity* entity) {
  // Creation and activation both call this. Without the check, the second call would find the
  // entity's own id held by a live entity and renumber it.
  if (!entity || s_entityToIdMap.count(ObjectKey(*entity))) return;
  if (entity->Id().empty()) {
    entity->SetId(GenerateId());
    engine::Log::Info("Generated entityId for a new entity: " + entity->sceneObject().Name());
  }
  // A slot whose entity died without unregistering counts as free.
  if (auto it = s_idToEntityMap.find(entity->Id()); it != s_idToEntityMap.end() && it->second) {
    entity->SetId(GenerateId());
    engine::Log::Info("Generated entityId for a copy of an entity: " + entity->sceneObject().Name());
  }
  // Assignment rather than insertion, so a leftover reference to a dead entity under this id is
  // replaced.
  s_idToEntityMap[entity->Id()] = entity;
  s_entityToIdMap[ObjectKey(*entity)] = entity->Id();
}

// By the id the entity was registered under: its current id may have been reassigned since and
// may belong to another registered entity, whose entry must stay.
void EntityManager::UnregisterEntity(Entity* entity) {
  if (!entity) return;
  auto it = s_entityToIdMap.find(ObjectKey(*entity));
  if (it == s_entityToIdMap.end()) return;
  // The handle comparison spares an entry that has since passed to another entity under the same
  // id.
  if (auto byId = s_idToEntityMap.find(it->second);
      byId != s_idToEntityMap.end() && byId->second.Handle() == entity->Handle())
    s_idToEntityMap.erase(byId);
  s_entityToIdMap.erase(it);
}

Entity* EntityManager::GetEntity(const std::string& id) {
  auto it = s_idToEntityMap.find(id);
  return it == s_idToEntityMap.end() ? nullptr : it->second.Get();
}

bool EntityManager::RecoverId(Entity* entity) {
  if (!entity) return false;
  auto it = s_entityToIdMap.find(ObjectKey(*entity));
  if (it == s_entityToIdMap.end()) return false;
  // Undoes any later SetId as well, since the map holds the id as it was at registration.
  entity->SetId(it->second);
  return true;
}

void EntityManager::Clear() {
  s_idToEntityMap.clear();
  s_entityToIdMap.clear();
}

std::vector<Entity*> EntityManager::GetAllEntities() {
  std::vector<Entity*> out;
  out.reserve(s_idToEntityMap.size());
  // References whose entity died without unregistering are skipped, so the result can be shorter
  // than GetCount.
  for (const auto& [id, ref] : s_idToEntityMap)
    if (Entity* e = ref.Get()) out.push_back(e);
  return out;
}

// Counts entries without testing whether their entities are still alive.
int EntityManager::GetCount() { return static_cast<int>(s_idToEntityMap.size()); }

std::string EntityManager::GenerateId() { return NewGuid(); }

}  // namespace Tessel
