#include "engine/core/content_path.hpp"

namespace engine {

std::optional<std::string> ContentPathProblem(const std::string& path) {
  if (path.empty()) return "it is empty";
  if (path.front() == '/') return "it is absolute";
  // Backslashes and drive letters are separators and roots elsewhere; no resource needs them.
  if (path.find('\\') != std::string::npos) return "it contains a backslash";
  if (path.find(':') != std::string::npos) return "it contains a colon";
  if (path.find('\0') != std::string::npos) return "it contains a null character";
  // Any "..", even one that would come back down ("a/../b"): nothing legitimate needs it.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return "it contains \"..\"";
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace engine
