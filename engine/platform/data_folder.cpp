/*
 * Chooses and creates the data folder on the first call of Path, then serves the cached text until
 * SetOverride clears it.
 */
#include "engine/platform/data_folder.hpp"

#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"

namespace engine {
namespace {
std::string g_override;
std::string g_resolved;
}  // namespace

void DataFolder::SetOverride(const std::string& path) {
  g_override = path;
  // Makes the next Path choose again; a reference it returned earlier sees the text change.
  g_resolved.clear();
}

const std::string& DataFolder::Path() {
  if (!g_resolved.empty()) return g_resolved;
  std::string p = g_override;
  if (p.empty())
    if (const char* env = std::getenv("PAWTRAIL_DATA_DIR"); env && *env) p = env;
  if (p.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      p = std::string(xdg) + "/pawtrail";
    else if (const char* home = std::getenv("HOME"); home && *home)
      p = std::string(home) + "/.local/share/pawtrail";
    else
      p = "pawtrail-data";
  }
  // Failure is only logged: the path is cached all the same, so creation is not tried again.
  if (!Files::CreateDirectories(p)) Log::Error("Data folder cannot be created: " + p);
  g_resolved = p;
  return g_resolved;
}

std::string DataFolder::PathOf(const std::string& fileName) { return Files::Join(Path(), fileName); }

}  // namespace engine
