#include "framework/levels/level_loader_system.hpp"

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/content.hpp"
#include "engine/core/content_path.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/entity_manager.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/core/type_names.hpp"
#include "framework/data/resources_system.hpp"
#include "framework/data/scene_data.hpp"

namespace Tessel {
namespace {

ISaveLoad* FindSaveLoad(const engine::SceneObject& go, const std::string& name) {
  for (ISaveLoad* candidate : go.GetComponents<ISaveLoad>())
    if (FullTypeName(typeid(*candidate)) == name) return candidate;
  return nullptr;
}

// Adds a component of the class named `name` when that is a registered component class that
// implements ISaveLoad; otherwise adds nothing. Only full names count, so a file cannot pick a
// class by a short name that happens to be unique today.
ISaveLoad* AddSaveLoad(engine::SceneObject& go, const std::string& name) {
  static const engine::TypeInfo* componentType = engine::TypeRegistry::Of<engine::Component>();
  const engine::TypeInfo* type = engine::TypeRegistry::FindByName(name);
  if (!type || type->Name() != name || !type->IsObject() || !type->IsA(componentType) || type->IsAbstract())
    return nullptr;
  std::unique_ptr<engine::Object> made = type->CreateObject();
  auto* component = dynamic_cast<engine::Component*>(made.get());
  auto* saveLoad = dynamic_cast<ISaveLoad*>(component);
  // Checked before it is attached, so a class without state never joins the instance.
  if (!saveLoad) return nullptr;
  made.release();
  go.AddComponent(std::unique_ptr<engine::Component>(component));
  return saveLoad;
}

// The registry follows the new id when no other live entity holds it, so GetEntity finds the
// object under the id its level file gives it. When another one holds it, the id is still
// assigned, as any explicit assignment is; the registry then keeps the old key.
void AssignId(Entity& entity, const std::string& id) {
  Entity* holder = EntityManager::GetEntity(id);
  const bool follow = (!holder || holder == &entity) && EntityManager::GetEntity(entity.Id()) == &entity;
  if (follow) EntityManager::UnregisterEntity(&entity);
  entity.SetId(id);
  if (follow) EntityManager::RegisterEntity(&entity);
}

void ApplyRecord(engine::SceneObject& instance, const SceneObjectData& object, const ComponentData& record,
                 const std::string& fileLabel) {
  ISaveLoad* target = FindSaveLoad(instance, record.name);
  if (!target) target = AddSaveLoad(instance, record.name);
  if (!target) {
    engine::Log::Info("Unable to create component " + record.name);
    return;
  }
  try {
    target->SetSaveData(record);
  } catch (const std::exception& e) {
    engine::Log::Error(fileLabel + ": the " + record.name + " record of " + instance.Name() +
                           " cannot be applied and is skipped: " + e.what(),
                       &instance);
    return;
  }
  if (auto* entity = dynamic_cast<Entity*>(target); entity && object.id && !object.id->empty())
    AssignId(*entity, *object.id);
}

}  // namespace

void LevelLoaderSystem::LoadLevel(const std::string& filePath) { InternalLoadLevel(filePath); }

void LevelLoaderSystem::_InternalLoadLevel() { InternalLoadLevel(kTestLevelPath); }

void LevelLoaderSystem::InternalLoadLevel(const std::string& filePath) {
  ResourcesSystem* resources = ServiceLocator::GetSystem<ResourcesSystem>();
  if (!resources) {
    engine::Log::Error("Level file " + filePath + " not loaded: there is no ResourcesSystem to find its prefabs");
    return;
  }
  std::string problem;
  std::optional<std::string> text = engine::Files::ReadAll(filePath, &problem);
  if (!text) {
    engine::Log::Error("Level file " + filePath + " cannot be read: it " + problem);
    return;
  }
  SceneData scene;
  try {
    scene = ReadSceneData(*text, filePath);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Level file not loaded: ") + e.what());
    return;
  }
  engine::Engine* engine = engine::Engine::Instance();
  for (const SceneObjectData& object : scene.gameObjects) {
    const std::string objectName = object.objectName.value_or("");
    const std::string prefab = object.prefab.value_or("");
    std::optional<std::string> resourcePath = resources->GetFilePathByGuid(prefab);
    if (!resourcePath) {
      engine::Log::Error(engine::Format("Prefab {0} ({1}) not found in resources data base.", {objectName, prefab}));
      continue;
    }
    if (std::optional<std::string> problem = engine::ContentPathProblem(*resourcePath)) {
      engine::Log::Error(filePath + ": prefab " + prefab + " of " + objectName + " has the resource path \"" +
                         *resourcePath + "\", which is refused because " + *problem);
      continue;
    }
    // A missing or bad template is reported by the content library.
    const engine::SceneObject* original = engine->Content().LoadTemplate(*resourcePath);
    if (!original) continue;
    engine::Ref<engine::SceneObject> instance = engine->Instantiate(*original);
    if (!instance) continue;
    if (object.objectName) instance->SetName(*object.objectName);
    for (const auto& record : object.components) {
      // A record's component may destroy its own object outright.
      if (!instance) break;
      if (record) ApplyRecord(*instance, object, *record, filePath);
    }
  }
}

std::unordered_map<std::string, engine::Ref<Entity>> LevelLoaderSystem::GetAllEntitiesInScene() {
  std::unordered_map<std::string, engine::Ref<Entity>> entities;
  for (Entity* entity : engine::Engine::Instance()->FindObjectsOfType<Entity>()) entities.emplace(entity->Id(), entity);
  return entities;
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::LevelLoaderSystem, "Tessel.LevelLoaderSystem") { t.Base<Tessel::System>(); }
