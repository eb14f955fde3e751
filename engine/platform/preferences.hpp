#pragma once
// The preferences store: named integers, persisted as "preferences.json" in the data folder.
// Every change is written at once (atomically).
//
// A file that cannot be read, or is not an object, gives one error line, is moved aside to
// "preferences.json.bad" (".bad.2", ... when taken) and the store starts empty. Entries that are
// not 32-bit integers (text, fractions, numbers out of range) are dropped on one error line; the
// file as it was is moved aside and the other entries are written back at once.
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
