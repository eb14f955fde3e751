#pragma once
// Resource paths that come from data files (a level file's prefab, through the resources
// database) are checked before anything is opened with them: the engine reads a template from
// content/Resources/<path>.json, so a path must not be able to climb out of that folder.
#include <optional>
#include <string>

namespace Tessel {

// Why `path` cannot name a resource (empty, absolute, backslashes, a ".." segment), or nothing
// when it stays inside the resources folder.
std::optional<std::string> ResourcePathProblem(const std::string& path);

}  // namespace Tessel
