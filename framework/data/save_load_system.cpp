/*
 * Collects the state records of the scene's entities into one file and hands them back to the
 * matching components on load. Save asks each ISaveLoad component for a record and stamps it with
 * the component's class name; Load finds the entity by id and the component by that name. Load and
 * CheckIntegrity share the same reading path, where failures arrive as exceptions and end in
 * WipeAll. The system holds no state of its own: the scene, the file and the preferences store are
 * what it works on.
 */
#include "framework/data/save_load_system.hpp"

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/type_names.hpp"
#include "framework/data/scene_data.hpp"

namespace Brindle {
namespace {

// The component of `go` that implements ISaveLoad and whose class has the full name `name`.
Tessel::ISaveLoad* FindSaveLoad(const engine::SceneObject& go, const std::string& name) {
  // typeid on the dereferenced pointer gives the actual class of the component, not the interface,
  // which is the same name Save writes. The first match wins.
  for (Tessel::ISaveLoad* candidate : go.GetComponents<Tessel::ISaveLoad>())
    if (Tessel::FullTypeName(typeid(*candidate)) == name) return candidate;
  return nullptr;
}

// A folder where the file should be holds no state, corrupt or not: it is reported, and nothing
// is wiped for it.
bool FolderInstead(const std::string& path) {
  if (!engine::Files::IsDirectory(path)) return false;
  engine::Log::Error(path + " is a folder, not a file; there is no saved state to read");
  return true;
}

Tessel::SceneData ReadStateFile() { return Tessel::ReadSceneData(SaveLoadSystem::ReadSaveDataFromFile(), SaveLoadSystem::kFileName); }

}  // namespace

std::string SaveLoadSystem::GetSaveFilePath() { return engine::DataFolder::Path() + "/" + kFileName; }

bool SaveLoadSystem::ExistSaveFile() const { return engine::Files::Exists(GetSaveFilePath()); }

std::string SaveLoadSystem::ReadSaveDataFromFile() {
  const std::string path = GetSaveFilePath();
  // The empty object parses as a scene without records, so an absent file does not count as
  // corrupt.
  if (path.empty() || !engine::Files::Exists(path)) return "{}";
  std::string problem;
  std::optional<std::string> text = engine::Files::ReadAll(path, &problem);
  // Thrown rather than returned as empty text, so that Load and CheckIntegrity treat an unreadable
  // file as a failure and not as an empty state.
  if (!text) throw std::runtime_error(path + " " + problem);
  return *text;
}

std::unordered_map<std::string, engine::Ref<Tessel::Entity>> SaveLoadSystem::GetAllEntitiesInScene() {
  std::unordered_map<std::string, engine::Ref<Tessel::Entity>> entities;
  // Records are matched by id alone, so a shared id would make the target ambiguous. Load calls
  // this inside its try block, which means that duplicate ids in the scene wipe the saved state as
  // well.
  for (Tessel::Entity* entity : engine::Engine::Instance()->FindObjectsOfType<Tessel::Entity>())
    if (!entities.emplace(entity->Id(), entity).second)
      throw std::runtime_error("two entities in the scene have the id " + entity->Id());
  return entities;
}

void SaveLoadSystem::WipeAll() {
  const std::string path = GetSaveFilePath();
  if (engine::Files::Exists(path)) engine::Files::Remove(path);
  engine::Preferences::DeleteAll();
  engine::Log::Info("Reseting game!!!");
}

void SaveLoadSystem::Save() {
  const std::string path = GetSaveFilePath();
  engine::Log::Info(engine::Format("Saving state to {0}", {path}));
  Tessel::SceneData scene;
  for (Tessel::Entity* entity : engine::Engine::Instance()->FindObjectsOfType<Tessel::Entity>()) {
    Tessel::SceneObjectData object;
    object.id = entity->Id();
    for (Tessel::ISaveLoad* component : entity->sceneObject().GetComponents<Tessel::ISaveLoad>()) {
      std::unique_ptr<Tessel::ComponentData> record = component->GetSaveData();
      // A component returns null when it has nothing to store.
      if (!record) continue;
      // The name is set here and not left to the component, because FindSaveLoad compares against
      // exactly this text when loading. Renaming a component class therefore breaks the match with
      // existing files.
      record->name = Tessel::FullTypeName(typeid(*component));
      object.components.push_back(std::move(record));
    }
    // Entities without a record are left out, so loading does not touch them.
    if (!object.components.empty()) scene.gameObjects.push_back(std::move(object));
  }
  std::string text;
  try {
    // The whole text is built first; a record that cannot be written ends the save before the old
    // file is touched.
    text = Tessel::WriteSceneData(scene, kFileName);
  } catch (const std::exception& e) {
    engine::Log::Error("Saving state failed, " + path + " is unchanged: " + e.what());
    return;
  }
  if (!engine::Files::WriteAllAtomic(path, text)) engine::Log::Error("Saving state failed, " + path + " cannot be written");
}

void SaveLoadSystem::Load() {
  const std::string path = GetSaveFilePath();
  engine::Log::Info(engine::Format("Loading state from {0}", {path}));
  // Without a file there is nothing to apply, and nothing to call corrupt.
  if (!engine::Files::Exists(path) || FolderInstead(path)) return;
  try {
    // The map holds references, not plain pointers, because applying a record can run component
    // code that destroys entities found here.
    auto entities = GetAllEntitiesInScene();
    Tessel::SceneData scene = ReadStateFile();
    for (const Tessel::SceneObjectData& object : scene.gameObjects) {
      // An object record without an id cannot be matched and counts as corruption, unlike an id
      // the scene does not have, which is skipped below.
      if (!object.id) throw std::runtime_error("an object record has no id");
      auto found = entities.find(*object.id);
      if (found == entities.end()) {
        engine::Log::Error("Load state: Entity " + *object.id + " not found. Ignored");
        continue;
      }
      for (const auto& record : object.components) {
        // An earlier record's component may have destroyed the entity outright.
        Tessel::Entity* entity = found->second.Get();
        if (!entity) throw std::runtime_error("the entity " + *object.id + " was destroyed while loading");
        // Repeated for each record, so the entity carries the file's id when SetSaveData runs even
        // if an earlier record's component changed it.
        entity->SetId(*object.id);
        Tessel::ISaveLoad* target = FindSaveLoad(entity->sceneObject(), record->name);
        if (!target) throw std::runtime_error("the entity " + *object.id + " has no component " + record->name);
        // Takes effect at once. If the second of three records fails, the first stays applied in
        // the scene while the file is deleted.
        target->SetSaveData(*record);
      }
    }
  } catch (const std::exception& e) {
    WipeAll();
    engine::Log::Warning(
        std::string("ERROR: Save file is corrupted. All progression has beenn deleted and game is reseted ") + e.what());
  }
}

bool SaveLoadSystem::CheckIntegrity() {
  const std::string path = GetSaveFilePath();
  if (!engine::Files::Exists(path) || FolderInstead(path)) return true;
  bool readable = true;
  try {
    // The result is dropped; what matters is whether reading throws. The scene is not consulted,
    // so a file that passes here can still fail in Load, for example when an entity lacks a
    // recorded component.
    ReadStateFile();
  } catch (const std::exception&) {
    readable = false;
  }
  engine::Log::Info(engine::Format("Integrity of state in {0}: {1}", {path, readable ? "OK" : "WRONG"}));
  if (!readable) WipeAll();
  return readable;
}

}  // namespace Brindle

// No fields are registered, as the system has nothing to author.
PAWTRAIL_REFLECT(Brindle::SaveLoadSystem, "Brindle.SaveLoadSystem") { t.Base<Tessel::System>(); }
