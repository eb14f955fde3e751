#pragma once
// The process-wide registry of live entities by id. It keeps ids unique: the entity registered
// first keeps its stored id and every later one arriving with the same id is renumbered (which of
// two copies keeps the id therefore follows the order of their creation hooks).
//
// Invariant: an entity is in both maps or in neither, and no two registered entities share an id.
// Nothing clears it on its own; entities leave one by one through their destruction hooks.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"

namespace Tessel {

class Entity;

class EntityManager {
 public:
  // Generates an id when the entity has none or another live entity holds it; then registers.
  // An entity already registered is left alone.
  static void RegisterEntity(Entity* entity);
  static void UnregisterEntity(Entity* entity);
  // The live entity with this id, or null.
  static Entity* GetEntity(const std::string& id);
  // Writes the registered id back into the entity; false when it is not registered.
  static bool RecoverId(Entity* entity);
  static void Clear();
  // The registered entities; the order carries no meaning.
  static std::vector<Entity*> GetAllEntities();
  static int GetCount();
  static std::string GenerateId();

 private:
  static inline std::unordered_map<std::string, engine::Ref<Entity>> s_idToEntityMap;
  // Keyed by the entity's handle (see object_key.hpp).
  static inline std::unordered_map<uint64_t, std::string> s_entityToIdMap;
};

}  // namespace Tessel
