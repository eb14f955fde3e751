/*
 * Moves the player record between memory and its JSON file. Creation runs Load, which either makes
 * a default record or overlays the file on the existing one through a scratch copy, so the live
 * record changes in a single step at the end. Each update checks the dirty flag and passes a
 * marked record to Save, which builds the full text before touching the file. Both directions walk
 * the registered fields of the record's type.
 */
#include "framework/data/player_data_system.hpp"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/reflect/json_text.hpp"
#include "engine/reflect/type_builder.hpp"

namespace Tessel {

std::string PlayerDataSystem::FilePath() { return engine::DataFolder::PathOf(PLAYER_DATA_PATH); }

void PlayerDataSystem::OnCreate() { Load(); }

void PlayerDataSystem::OnUpdate() {
  Tessel::PlayerDataBase* record = _playerDataBase.Get();
  if (!record || !record->IsDirty()) return;
  Save();
  record->Clean();
}

void PlayerDataSystem::UseFreshRecord() {
  // Assigning here destroys an earlier run-time record, so a pointer to it taken from
  // PlayerDataBase() must be fetched again after a Load() that finds no file.
  _ownRecord = std::make_unique<Tessel::PlayerDataBase>();
  _playerDataBase.Reset(_ownRecord.get());
}

void PlayerDataSystem::Load() {
  const std::string path = FilePath();
  if (!engine::Files::Exists(path)) {
    // This replaces an authored record too: without a file its values are not used.
    UseFreshRecord();
    return;
  }
  // With a file but no authored record, the defaults are the base that the file is laid over.
  if (!_playerDataBase) UseFreshRecord();
  engine::Object* record = _playerDataBase.Get();
  std::string problem;
  std::optional<std::string> text = engine::Files::ReadAll(path, &problem);
  if (!text) {
    // Not a file we could move aside and replace: say what stands there and leave it.
    if (engine::Files::IsDirectory(path)) {
      engine::Log::Error("PlayerData: " + path + " is a folder, not a file; keeping the current values", this);
      return;
    }
    SetAside(path, "the file " + problem);
    return;
  }
  // Read into a copy, so a file that fails half-way changes nothing.
  const engine::TypeInfo* type = record->Type();
  std::unique_ptr<engine::Object> scratch = type->CreateObject();
  try {
    const engine::Json json = engine::ParseJson(*text, PLAYER_DATA_PATH);
    // The scratch object starts from the current values, so a key missing from the file leaves its
    // field as it was. With cookies at 5 and a file holding just "level", cookies is still 5 after
    // the copy back.
    type->CopyFields(record, scratch.get(), {});
    engine::JsonReadContext ctx;
    ctx.file = PLAYER_DATA_PATH;
    ctx.allowUnknownFields = true;
    type->ReadJson(scratch.get(), json, ctx);
    // Runs inside the try and before the copy back, so an exception from here also leaves the live
    // record untouched.
    ctx.RunDeferred();
  } catch (const engine::ContentError& e) {
    // An error without a field path is reported by its detail alone.
    SetAside(path, e.Path().empty() ? e.Detail() : "field " + e.Path() + ": " + e.Detail());
    return;
  } catch (const std::exception& e) {
    SetAside(path, e.what());
    return;
  }
  // Copies into the same object instead of replacing it, so pointers handed out by
  // PlayerDataBase() stay valid. The dirty flag is not a registered field and is not part of the
  // copy.
  type->CopyFields(scratch.get(), record, {});
}

void PlayerDataSystem::SetAside(const std::string& path, const std::string& reason) {
  // Each rejected file is kept under a name of its own, so a second bad file never replaces the first.
  if (std::optional<std::string> aside = engine::Files::SetAside(path, kRejectedSuffix))
    engine::Log::Error("PlayerData: " + path + " is not valid player data (" + reason +
                       "); keeping the current values and moving the file to " + *aside, this);
  else
    engine::Log::Error("PlayerData: " + path + " is not valid player data (" + reason +
                       "); keeping the current values; the file cannot be moved aside and the next save replaces it", this);
}

std::string PlayerDataSystem::ToFileText(const Tessel::PlayerDataBase& record) {
  engine::Json out = engine::Json::object();
  engine::JsonWriteContext ctx;
  record.Type()->WriteJson(static_cast<const engine::Object*>(&record), out, ctx);
  return engine::WriteJson(out, PLAYER_DATA_PATH);
}

void PlayerDataSystem::Save() {
  Tessel::PlayerDataBase* record = _playerDataBase.Get();
  if (!record) {
    engine::Log::Error("PlayerData: there is no record to save", this);
    return;
  }
  const std::string path = FilePath();
  std::string text;
  try {
    // The text is complete before the file is opened for writing, so a value that cannot be
    // written leaves the old file as it is.
    text = ToFileText(*record);
  } catch (const std::exception& e) {
    engine::Log::Error("PlayerData: cannot save, the previous " + path + " is kept: " + e.what(), this);
    return;
  }
  // Told only once it is true: a failed write keeps the previous file and says so.
  if (!engine::Files::WriteAllAtomic(path, text)) {
    engine::Log::Error("PlayerData: cannot write " + path + "; the previous file is kept", this);
    return;
  }
  engine::Log::Info(engine::Format("Saved PlayerData to {0}\n{1}", {path, text}));
}

void PlayerDataSystem::Describe(engine::TypeBuilder<PlayerDataSystem>& t) {
  t.Base<System>();
  // Just the reference is registered; _ownRecord is run-time state and has no place in authored
  // data.
  t.Field("_playerDataBase", &PlayerDataSystem::_playerDataBase);
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::PlayerDataSystem, "Tessel.PlayerDataSystem") { Tessel::PlayerDataSystem::Describe(t); }
