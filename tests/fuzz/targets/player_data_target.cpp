// player_data.json: a bad file changes nothing, gives one error line naming it and is kept aside
// as it was; a good file, once saved, reads back the same.
#include <filesystem>

#include "engine/platform/files.hpp"
#include "engine/reflect/type_registry.hpp"
#include "framework/data/player_data_system.hpp"
#include "tests/fuzz/fuzz_environment.hpp"
#include "tests/fuzz/fuzz_targets.hpp"

namespace fuzzing {
namespace {

using Tessel::PlayerDataBase;
using Tessel::PlayerDataSystem;

// A copy of the fields to be compared, independent of the live record. A new field of the record
// is covered only once it is added here, in Of, in kAuthored and in Author.
struct Values {
  int32_t level;
  std::vector<PlayerDataBase::SavedDogs> savedDogs;
  int32_t cookies;
  int64_t metaUpdateTimestamp;
  bool operator==(const Values&) const = default;
};
Values Of(const PlayerDataBase& r) { return {r.level, r.savedDogs, r.cookies, r.metaUpdateTimestamp}; }
const Values kAuthored{7, {{2, 1}}, 30, 123};

void Author(PlayerDataBase& record) {
  record.level = kAuthored.level;
  record.savedDogs = kAuthored.savedDogs;
  record.cookies = kAuthored.cookies;
  record.metaUpdateTimestamp = kAuthored.metaUpdateTimestamp;
}

struct Fixture {
  PlayerDataBase authored;
  PlayerDataSystem* system = nullptr;
  Fixture() {
    engine::SceneObject* holder = Env().engine->CreateObject("PlayerDataSystem");
    // Kept inactive until the record reference and the file are both in place, then activated as
    // the last step.
    holder->SetActive(false);
    system = holder->AddComponent<PlayerDataSystem>();
    // The field is reached by its reflected name, so this string must match the registered one.
    const engine::TypeInfo* type = engine::TypeRegistry::Of<PlayerDataSystem>();
    *static_cast<engine::Ref<PlayerDataBase>*>(type->FindField("_playerDataBase")->address(type->FromObject(system))) =
        &authored;
    // With a file in place the system keeps the authored record rather than making a fresh one.
    engine::Files::WriteAllAtomic(PlayerDataSystem::FilePath(), "{}");
    holder->SetActive(true);
  }
};

// Removes the plain .bad file, then .bad.2, .bad.3 and so on until one is not there. The later
// check reads the plain name, so a leftover from an earlier input must not occupy it.
void RemoveSetAside(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path + ".bad", ec);
  for (int n = 2; std::filesystem::remove(path + ".bad." + std::to_string(n), ec); ++n) {
  }
}

}  // namespace

void PlayerData(const uint8_t* data, size_t size) {
  Environment& env = Env();
  static Fixture* f = new Fixture;
  const std::string path = PlayerDataSystem::FilePath();
  const std::string text = Text(data, size);
  RemoveSetAside(path);
  // The record is shared by all inputs, so the last one's values are put back to the known ones
  // first.
  Author(f->authored);
  engine::Files::WriteAllAtomic(path, text);
  env.log->Clear();
  f->system->Load();
  Check(f->system->PlayerDataBase() == &f->authored, "the file did not go onto the authored record");

  // An error line is what marks the file as bad; what follows this block holds for good files.
  if (env.Errors() > 0) {
    Check(env.Errors() == 1, "a bad file gave more than one error line: " + env.FirstError());
    Check(env.FirstError().find(path) != std::string::npos, "the error does not name the file: " + env.FirstError());
    Check(Of(f->authored) == kAuthored, "a bad file changed the record");
    Check(!engine::Files::Exists(path), "a bad file stays where the next save replaces it");
    Check(engine::Files::ReadAll(path + ".bad") == text, "the bad file is not kept as it was");
    return;
  }
  Check(!engine::Files::Exists(path + ".bad"), "a good file was set aside");
  const Values read = Of(f->authored);
  f->system->Save();
  Check(env.Errors() == 0, "a record read from a file cannot be saved: " + env.FirstError());
  // Resetting between save and load proves that the values come from the file: cookies read as 5
  // go back to 30 here, and the load must bring back 5.
  Author(f->authored);
  f->system->Load();
  Check(env.Errors() == 0 && Of(f->authored) == read, "a saved record reads back differently");
}

}  // namespace fuzzing
