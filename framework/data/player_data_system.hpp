#pragma once
// Owns the player record and keeps it in "player_data.json" in the data folder: one compact JSON
// object, keys in field order, {"level":0,"savedDogs":[{"breed":0,"skin":1}],"cookies":0,
// "metaUpdateTimestamp":-1}.
//
// Loading (at creation) overlays the file on the authored record: a key in the file replaces its
// field, a missing key keeps the authored value, other keys are ignored. Without a file the
// record is a fresh one with the default values, and nothing is written until Save().
// A file that cannot be read or parsed changes nothing; it is reported and moved aside to
// "player_data.json.bad" (".bad.2", ".bad.3", ... when that is taken), so neither the next Save()
// nor a later bad file overwrites what it held. A folder in its place is reported and left alone.
// Save() replaces the file atomically: a crash mid-write leaves the previous file whole.
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/core/system.hpp"
#include "framework/data/player_data_base.hpp"

namespace Tessel {

class PlayerDataSystem : public System {
 public:
  static constexpr const char* PLAYER_DATA_PATH = "player_data.json";
  static constexpr const char* kRejectedSuffix = ".bad";

  Tessel::PlayerDataBase* PlayerDataBase() const { return _playerDataBase.Get(); }

  void Load();
  void Save();
  // The record as the file holds it; throws engine::ContentError for a value the file cannot hold.
  static std::string ToFileText(const Tessel::PlayerDataBase& record);
  static std::string FilePath();

  void OnCreate() override;
  // Saves a record whose dirty flag is set, then clears the flag.
  void OnUpdate() override;

  // Authored fields, for the type registry.
  static void Describe(engine::TypeBuilder<PlayerDataSystem>& t);

 private:
  void UseFreshRecord();
  void SetAside(const std::string& path, const std::string& reason);

  engine::Ref<Tessel::PlayerDataBase> _playerDataBase;
  // A record made at run time rather than authored.
  std::unique_ptr<Tessel::PlayerDataBase> _ownRecord;
};

}  // namespace Tessel
