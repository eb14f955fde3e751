#pragma once
// A persistent, unique text id for a scene object, so that saved state and level files can name
// it across runs. The id is stored with the content (`_Id`); an entity that arrives without one,
// or with one that a live entity already holds (a copy made by Instantiate), gets a new one when
// it registers with the EntityManager in its creation hook. Deactivation keeps the registration;
// destruction ends it and frees the id.
//
// As ISaveLoad, an entity saves and restores its placement: world position, world rotation
// (Euler degrees), local scale, and the parent's entity id for information (never re-applied).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/core/float3.hpp"
#include "framework/core/save_load.hpp"

namespace engine {
class SceneObject;
}

namespace Tessel {

class Entity : public engine::Component, public ISaveLoad {
 public:
  struct Data : ComponentData {
    Float3 position;
    Float3 rotation;  // world rotation as Euler angles in degrees, each in [0, 360)
    Float3 scale{1, 1, 1};
    std::optional<std::string> parentId;  // empty without a parent or when it has no Entity
  };

  // Kept with the entity; nothing reads it.
  bool isStatic = false;

  const std::string& Id() const { return _Id; }
  // Not checked for uniqueness; only registration renumbers.
  void SetId(std::string id) { _Id = std::move(id); }

  // The id of the entity on `go`; empty when `go` is null or has no Entity.
  static std::optional<std::string> GetEntityId(const engine::SceneObject* go);

  std::unique_ptr<ComponentData> GetSaveData() override;
  void SetSaveData(const ComponentData& componentData) override;

  // For authoring tools: an entity whose stored id was cleared takes back its registered id.
  void OnValidate();

  void OnCreate() override;
  void OnActivate() override;
  void OnDestroy() override;

  static void Describe(engine::TypeBuilder<Entity>& t);

 private:
  std::string _Id;
};

namespace EntityIdExtensions {
// The id of the entity on an existing scene object; empty when it has no Entity.
std::optional<std::string> GetId(const engine::SceneObject& go);
}  // namespace EntityIdExtensions

}  // namespace Tessel
