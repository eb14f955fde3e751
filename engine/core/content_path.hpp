#pragma once
// Paths of content (templates, data assets, scenes) may come from data files such as level files
// or the resources database; they are checked before anything is opened with them, so that no
// path can climb out of the content folder.
#include <optional>
#include <string>

namespace engine {

// Why `path` cannot name content (empty, absolute, backslashes, a ".." segment), or nothing
// when it stays inside its folder.
std::optional<std::string> ContentPathProblem(const std::string& path);

}  // namespace engine
