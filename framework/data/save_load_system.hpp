#pragma once
// Saves the state of every entity in the open scenes to "SaveData.json" in the data folder and
// puts it back onto the same entities (matched by id) later. Each component of an entity's scene
// object that implements Tessel::ISaveLoad contributes one record; see scene_data.hpp for the
// file format. Nothing calls these on its own; the game decides when.
//
// A state file that cannot be read is never repaired: Load and CheckIntegrity then delete it and
// clear the whole preferences store (WipeAll), level progression included.
#include <string>
#include <unordered_map>

#include "engine/core/object.hpp"
#include "framework/core/entity.hpp"
#include "framework/core/system.hpp"

namespace Brindle {

class SaveLoadSystem : public Tessel::System {
 public:
  static constexpr const char* kFileName = "SaveData.json";

  // Replaces the file (atomically) with the state of every entity on an active scene object.
  void Save();
  // Applies the file to the entities in the scene. Ids the scene lacks are skipped with an error
  // line; any other failure wipes (see above), leaving state applied so far in place.
  void Load();
  bool ExistSaveFile() const;
  // True when the file is absent or readable; otherwise wipes and returns false.
  bool CheckIntegrity();

  // Deletes the state file and every preferences key.
  static void WipeAll();
  // The file's text, or "{}" when there is none. Throws std::runtime_error when it exists but
  // cannot be read.
  static std::string ReadSaveDataFromFile();
  // Every Entity on an active scene object by id; throws std::runtime_error when two share one.
  static std::unordered_map<std::string, engine::Ref<Tessel::Entity>> GetAllEntitiesInScene();
  static std::string GetSaveFilePath();
};

}  // namespace Brindle
