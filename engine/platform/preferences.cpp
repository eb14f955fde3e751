#include "engine/platform/preferences.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/reflect/json_text.hpp"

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

std::string FilePath() { return DataFolder::PathOf(Preferences::kFileName); }

void Save() {
  Json j = Json::object();
  for (auto& [k, v] : S().values) j[k] = v;
  const std::string path = FilePath();
  if (!Files::WriteAllAtomic(path, WriteJson(j, Preferences::kFileName, 2) + "\n"))
    Log::Error("Preferences: cannot write " + path);
}

// The stored value of an entry, when it is one: an integer of 32 bits. A whole number written as
// 4.0 counts, as it does for integer fields.
std::optional<int> StoredInt(const Json& v) {
  constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
  } else if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!(d >= kMin && d <= kMax) || std::trunc(d) != d) return std::nullopt;
    return static_cast<int>(d);
  } else {
    return std::nullopt;
  }
  return v.get<int>();
}

std::string WhyNotStored(const Json& v) {
  if (!v.is_number()) return JsonTypeName(v);
  if (v.is_number_float() && std::trunc(v.get<double>()) != v.get<double>()) return v.dump() + ", not a whole number";
  return v.dump() + ", beyond a 32-bit integer";
}

// A file that cannot be used as it is: reported on one line and moved aside, so that the next
// write does not destroy what it held.
std::string SetAside(const std::string& path) {
  if (auto aside = Files::SetAside(path, ".bad")) return "the file as it was is moved to " + *aside;
  return "the file cannot be moved aside and the next change replaces it";
}

void Load() {
  Store& s = S();
  if (s.loaded) return;
  s.loaded = true;
  s.values.clear();
  const std::string path = FilePath();
  if (!Files::Exists(path)) return;
  std::string problem;
  std::optional<std::string> text = Files::ReadAll(path, &problem);
  if (!text) {
    if (Files::IsDirectory(path))
      Log::Error("Preferences: " + path + " is a folder, not a file; starting empty");
    else
      Log::Error("Preferences: " + path + " " + problem + "; starting empty; " + SetAside(path));
    return;
  }
  Json j;
  try {
    j = ParseJson(*text, Preferences::kFileName);
    if (!j.is_object())
      throw ContentError(Preferences::kFileName, "", "expected an object of named integers, found " + JsonTypeName(j));
  } catch (const ContentError& e) {
    Log::Error("Preferences: " + path + " cannot be read (" + e.Detail() + "); starting empty; " + SetAside(path));
    return;
  }
  std::string rejected;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::optional<int> v = StoredInt(it.value()))
      s.values[it.key()] = *v;
    else
      rejected += (rejected.empty() ? "\"" : ", \"") + it.key() + "\" (" + WhyNotStored(it.value()) + ")";
  }
  if (rejected.empty()) return;
  Log::Error("Preferences: " + path + " has entries that are not 32-bit integers, which are dropped: " + rejected +
             "; the other entries are kept and " + SetAside(path));
  // The kept entries go back at once: until then the set-aside file would be the only copy.
  Save();
}
}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) {
  Load();
  auto it = S().values.find(key);
  return it == S().values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
  Load();
  // A key the file cannot hold would make every later write fail.
  if (!IsValidUtf8(key)) {
    Log::Error("Preferences: a key that is not valid UTF-8 text is not stored");
    return;
  }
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
