#pragma once
// The preferences store: named integers, persisted as "preferences.json" in the data folder.
// Every change is written at once (atomically).
#include <map>
#include <string>

namespace engine {

class Preferences {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Forgets the cached values, so the next call reads the file again (tests, data-folder switch).
  static void Reload();
  static constexpr const char* kFileName = "preferences.json";
};

}  // namespace engine
