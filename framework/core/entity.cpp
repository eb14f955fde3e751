/*
 * Ties a scene object's placement to a persistent id. The lifecycle hooks pass the entity to
 * EntityManager, which settles its id and drops it on destruction. GetSaveData copies the
 * transform into a Data record and SetSaveData writes such a record back.
 */
#include "framework/core/entity.hpp"

#include <stdexcept>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/entity_manager.hpp"
#include "framework/core/type_names.hpp"

namespace Tessel {

std::optional<std::string> Entity::GetEntityId(const engine::SceneObject* go) {
  if (!go) return std::nullopt;
  const Entity* entity = go->GetComponent<Entity>();
  if (!entity) return std::nullopt;
  return entity->Id();
}

std::optional<std::string> EntityIdExtensions::GetId(const engine::SceneObject& go) { return Entity::GetEntityId(&go); }

std::unique_ptr<ComponentData> Entity::GetSaveData() {
  auto data = std::make_unique<Data>();
  const engine::Transform& t = transform();
  data->position = t.Position();
  data->rotation = t.EulerAngles();
  data->scale = t.LocalScale();
  // Only the direct parent is asked; an ancestor further up that has an Entity does not count.
  data->parentId = GetEntityId(sceneObject().Parent());
  return data;
}

void Entity::SetSaveData(const ComponentData& componentData) {
  const auto* data = dynamic_cast<const Data*>(&componentData);
  // Checked before the transform is touched, so a record of the wrong class leaves the placement
  // as it was.
  if (!data)
    throw std::invalid_argument("Entity " + _Id + " was handed a " + FullTypeName(typeid(componentData)) +
                                " record instead of a " + FullTypeName(typeid(Data)));
  engine::Transform& t = transform();
  t.SetPosition(data->position);
  t.SetEulerAngles(data->rotation);
  t.SetLocalScale(data->scale);
}

void Entity::OnValidate() {
  // An entity that is not registered keeps its empty id here and gets one when it registers.
  if (_Id.empty()) EntityManager::RecoverId(this);
}

void Entity::OnCreate() { EntityManager::RegisterEntity(this); }
// Does nothing when OnCreate has already registered the entity, but registers it again if the
// manager was cleared in between.
void Entity::OnActivate() { EntityManager::RegisterEntity(this); }
void Entity::OnDestroy() { EntityManager::UnregisterEntity(this); }

// A static member because `_Id` is private and the registration block below could not name it.
void Entity::Describe(engine::TypeBuilder<Entity>& t) {
  t.Base<engine::Component>();
  t.Field("isStatic", &Entity::isStatic);
  t.Field("_Id", &Entity::_Id);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::Entity, "Tessel.Entity") { Tessel::Entity::Describe(t); }
PAWTRAIL_REFLECT(Tessel::Entity::Data, "Tessel.Entity+Data") {
  t.Base<Tessel::ComponentData>();
  t.Field("position", &Tessel::Entity::Data::position);
  t.Field("rotation", &Tessel::Entity::Data::rotation);
  t.Field("scale", &Tessel::Entity::Data::scale);
  t.Field("parentId", &Tessel::Entity::Data::parentId);
}
