/*
 * Picks the first usable folder from the given candidates, looking at the disk only for the
 * installed copy.
 */
#include "engine/platform/content_folder.hpp"

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

bool HoldsContent(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "ProjectSettings.json", ec);
}

}  // namespace

std::string ChooseContentFolder(const ContentFolderCandidates& c) {
  if (!c.override.empty()) return c.override;
  if (!c.executableFolder.empty() && !c.besideExecutable.empty()) {
    // "/opt/game/bin" with "../share/pawtrail" becomes "/opt/game/share/pawtrail"; the ".." is
    // folded as text, without following symbolic links.
    const std::filesystem::path installed =
        (std::filesystem::path(c.executableFolder) / c.besideExecutable).lexically_normal();
    if (HoldsContent(installed)) return installed.string();
  }
  // Returned unchecked, so the caller can get a folder without content.
  return c.builtIn;
}

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

}  // namespace engine
