#pragma once
// Rebuilds a level described by a level file in the open scene. A level file is an entity state
// file (see framework/data/scene_data.hpp) whose objects also carry "prefab", the resources
// database identifier of a template, and "objectName":
//
//   {"gameObjects": [{"id": "...", "prefab": "a8f9c1c3-...", "objectName": "Crate",
//                     "components": [{"$type": "Tessel.Entity+Data, Pawtrail", ..., "name": "Tessel.Entity"}]}]}
//
// Each object becomes an instance of its template named "objectName"; each record goes to the
// instance's component of the class its "name" gives (added when the template lacks it), and an
// Entity takes the object's "id". Objects are built in file order; nothing else in the scene is
// touched. Unrelated to LevelLoaderSystemBase: it raises no level notifications.
//
// Level files are data from outside the game, so they can only reach what they name by design:
// templates inside content/Resources (paths that would leave it are refused before anything is
// opened) and registered component classes that implement ISaveLoad. A file that cannot be read
// or parsed builds nothing.
#include <string>
#include <unordered_map>

#include "engine/core/object.hpp"
#include "framework/core/entity.hpp"
#include "framework/core/system.hpp"

namespace Tessel {

class LevelLoaderSystem : public System {
 public:
  // The project's own test level.
  static constexpr const char* kTestLevelPath = "Assets/Scenes/SaveLevelTest.level";

  void LoadLevel(const std::string& filePath);
  static void InternalLoadLevel(const std::string& filePath);
  static void _InternalLoadLevel();
  // Level files are made outside the game; there is nothing to write.
  void SaveLevel() {}

  // Every Entity on an active scene object by id; of two sharing an id, the first found.
  static std::unordered_map<std::string, engine::Ref<Entity>> GetAllEntitiesInScene();
};

}  // namespace Tessel
