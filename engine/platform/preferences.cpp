#include "engine/platform/preferences.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"

namespace engine {
namespace {
struct Store {
  bool loaded = false;
  std::map<std::string, int> values;
};
Store& S() {
  static Store s;
  return s;
}
void Load() {
  Store& s = S();
  if (s.loaded) return;
  s.loaded = true;
  s.values.clear();
  std::string path = DataFolder::PathOf(Preferences::kFileName);
  auto text = Files::ReadAll(path);
  if (!text) return;
  try {
    auto j = nlohmann::json::parse(*text);
    if (!j.is_object()) throw std::runtime_error("not an object");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it->is_number_integer()) s.values[it.key()] = it->get<int>();
  } catch (const std::exception& e) {
    Log::Error(std::string("Preferences: ") + path + " cannot be read (" + e.what() + "); starting empty");
  }
}
void Save() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : S().values) j[k] = v;
  std::string path = DataFolder::PathOf(Preferences::kFileName);
  if (!Files::WriteAllAtomic(path, j.dump(2) + "\n")) Log::Error("Preferences: cannot write " + path);
}
}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) {
  Load();
  auto it = S().values.find(key);
  return it == S().values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
  Load();
  S().values[key] = value;
  Save();
}

bool Preferences::HasKey(const std::string& key) {
  Load();
  return S().values.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
  Load();
  if (S().values.erase(key)) Save();
}

void Preferences::DeleteAll() {
  Load();
  S().values.clear();
  Save();
}

void Preferences::Reload() { S().loaded = false; }

}  // namespace engine
