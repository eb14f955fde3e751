#pragma once
// The app's persistent data folder: --data-dir, else PAWTRAIL_DATA_DIR, else the per-user data
// directory ($XDG_DATA_HOME/pawtrail or ~/.local/share/pawtrail).
#include <string>

namespace engine {

class DataFolder {
 public:
  // The folder in use; created on first use.
  static const std::string& Path();
  static void SetOverride(const std::string& path);  // from --data-dir; empty clears it
  static std::string PathOf(const std::string& fileName);
};

}  // namespace engine
