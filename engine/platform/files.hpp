#pragma once
// Whole-file access. Writes replace the file atomically (temporary file, flush, rename, then a
// flush of the folder), so neither a crash nor a power cut leaves half a file behind. A process
// may give up the flushes (SetFlushToDisk): a crash of the process still never leaves half a file,
// but a power cut can lose the newest write (the previous file comes back, or an empty one).
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
 public:
  // The whole file, or nothing when it cannot be read; `problem` then says why, as the end of a
  // sentence about the file: "does not exist", "is a folder, not a file", "cannot be read (...)".
  static std::optional<std::string> ReadAll(const std::string& path, std::string* problem = nullptr);
  // Writes to "<path>.tmp", flushes it to disk, renames it over `path` and flushes the folder.
  // False on failure, in which case the old file is untouched.
  static bool WriteAllAtomic(const std::string& path, const std::string& contents);
  // Whether writes wait for the disk, as they do by default. A headless run on a data folder of
  // its own (tests, bots, benchmarks) does not: the two flushes of a save cost more processor time
  // there than a level's play between two saves.
  static void SetFlushToDisk(bool flush);
  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);
  static bool Remove(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  // Moves a rejected file out of the way without replacing an earlier one: to "<path><suffix>",
  // or "<path><suffix>.2", ".3", ... when that is taken. The new path, or nothing on failure.
  static std::optional<std::string> SetAside(const std::string& path, const std::string& suffix);
  static bool CreateDirectories(const std::string& path);
  // Names of the entries of a directory (files and folders), sorted; empty when it is missing.
  static std::vector<std::string> List(const std::string& directory);
  static std::string Join(const std::string& a, const std::string& b);
};

}  // namespace engine
