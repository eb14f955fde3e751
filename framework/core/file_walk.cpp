/*
 * Walks a folder tree with a queue of folders still to list and the sorted files of the current
 * one. Advance hands out files and lists the next folder only when those run out.
 */
#include "framework/core/file_walk.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"

namespace Tessel {
namespace fs = std::filesystem;

void FileWalk::ListNextFolder() {
  const std::string folder = std::move(_folders.front());
  _folders.pop_front();
  _files.clear();
  _next = 0;
  std::vector<std::string> subfolders;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // Separate from `ec`, so an entry whose type cannot be read is skipped without ending the
    // listing.
    std::error_code typeError;
    const std::string name = it->path().filename().string();
    if (it->is_directory(typeError))
      subfolders.push_back(engine::Files::Join(folder, name));
    else if (!typeError)
      _files.push_back(engine::Files::Join(folder, name));
  }
  // A failure midway also drops what was already found, subfolders included.
  if (ec) {
    engine::Log::Error("Cannot list " + folder + ": " + ec.message());
    _files.clear();
    return;
  }
  // Directory order differs between file systems; name order is the same everywhere.
  std::sort(subfolders.begin(), subfolders.end());
  std::sort(_files.begin(), _files.end());
  // Queued at the back, which makes the walk breadth first.
  for (auto& s : subfolders) _folders.push_back(std::move(s));
}

bool FileWalk::Advance() {
  // A loop, because a folder may hold no files or fail to list.
  while (_next >= _files.size()) {
    if (_folders.empty()) return false;
    ListNextFolder();
  }
  _current = _files[_next++];
  return true;
}

}  // namespace Tessel
