#pragma once
// Access to the resources database: resources by name, resource paths by identifier.
//
//   auto* resources = ServiceLocator::GetSystem<ResourcesSystem>();
//   engine::SceneObject* level = resources->LoadByName<engine::SceneObject>("Level 1");  // a template
//   std::optional<std::string> path = resources->GetFilePathByGuid(guid);
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "framework/core/system.hpp"
#include "framework/data/resources_database.hpp"

namespace Tessel {

class ResourcesSystem : public System {
 public:
  // Set in the start-up scene.
  engine::Ref<ResourcesDataBase> dataBase;

  // The resource listed under this name, loaded from its resource path: a template for
  // T = engine::SceneObject, a data asset for a T derived from engine::Asset. Null when no entry
  // has the name or the resource cannot be loaded (the engine writes the error line then).
  template <class T>
  T* LoadByName(const std::string& name) {
    static_assert(std::is_same_v<T, engine::SceneObject> || std::is_base_of_v<engine::Asset, T>,
                  "resources are templates or data assets");
    const ResourcesDataBase* db = dataBase.Get();
    const AssetItem* item = db ? db->GetAssetItemByName(name) : nullptr;
    if (!item) return nullptr;
    engine::ContentLibrary& content = engine::Engine::Instance()->Content();
    if constexpr (std::is_same_v<T, engine::SceneObject>)
      return content.LoadTemplate(item->filePath);
    else
      return content.LoadAsset<T>("Resources/" + item->filePath);
  }

  std::optional<std::string> GetFilePathByGuid(const std::string& aGuid) const;

  static void Describe(engine::TypeBuilder<ResourcesSystem>& t);
};

}  // namespace Tessel
