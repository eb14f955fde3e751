#pragma once
// Whole-file access. Writes replace the file atomically (temporary file, flush, rename), so a
// crash never leaves half a file behind.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
 public:
  // The whole file, or nothing when it cannot be read.
  static std::optional<std::string> ReadAll(const std::string& path);
  // Writes to "<path>.tmp", flushes it to disk and renames it over `path`. False on failure, in
  // which case the old file is untouched.
  static bool WriteAllAtomic(const std::string& path, const std::string& contents);
  static bool Exists(const std::string& path);
  static bool Remove(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static bool CreateDirectories(const std::string& path);
  // Names of the entries of a directory (files and folders), sorted; empty when it is missing.
  static std::vector<std::string> List(const std::string& directory);
  static std::string Join(const std::string& a, const std::string& b);
};

}  // namespace engine
