/*
 * Resolves an identifier to a resource path through the referenced database, and registers that
 * reference so that a scene can set it.
 */
#include "framework/data/resources_system.hpp"

#include "engine/reflect/type_builder.hpp"

namespace Tessel {

std::optional<std::string> ResourcesSystem::GetFilePathByGuid(const std::string& aGuid) const {
  const ResourcesDataBase* db = dataBase.Get();
  // A database that is not set and an unknown identifier look the same to the caller: no value.
  return db ? db->GetResourcePathByGuid(aGuid) : std::nullopt;
}

void ResourcesSystem::Describe(engine::TypeBuilder<ResourcesSystem>& t) {
  t.Base<System>();
  t.Field("dataBase", &ResourcesSystem::dataBase);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::ResourcesSystem, "Tessel.ResourcesSystem") { Tessel::ResourcesSystem::Describe(t); }
