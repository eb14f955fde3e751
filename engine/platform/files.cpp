#include "engine/platform/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include "engine/platform/persistent_storage.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
bool g_flushToDisk = true;
}  // namespace

void Files::SetFlushToDisk(bool flush) { g_flushToDisk = flush; }

std::optional<std::string> Files::ReadAll(const std::string& path, std::string* problem) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  // Opened and read without asking about the file first: a start-up reads a hundred content
  // files, and a look-up of the path costs as much as the read. Why a file could not be read is
  // asked for only then.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    std::error_code ec;
    if (!fs::exists(fs::status(path, ec))) return fail("does not exist");
    return fail(std::string("cannot be read (") + std::strerror(error) + ")");
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      // A folder opens on Linux and fails only when read; say what it is.
      if (error == EISDIR) return fail("is a folder, not a file");
      return fail(std::string("cannot be read (") + std::strerror(error) + ")");
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

bool Files::WriteAllAtomic(const std::string& path, const std::string& contents) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if ((g_flushToDisk && ::fsync(fd) != 0) || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename lives in the folder's entry list: until that is on disk, a power cut can bring
  // back the previous file (or none). Some file systems cannot flush a folder; the file is in
  // place all the same, so that is not a failure.
  if (g_flushToDisk) {
    const fs::path folder = fs::path(path).parent_path();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  PersistentStorage::Committed();
  return true;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Files::Remove(const std::string& path) {
  std::error_code ec;
  const bool removed = fs::remove(path, ec);
  if (removed) PersistentStorage::Committed();
  return removed;
}

bool Files::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::optional<std::string> Files::SetAside(const std::string& path, const std::string& suffix) {
  // One process owns the data folder, so checking for a free name first is enough.
  for (int n = 1; n <= 10000; ++n) {
    const std::string aside = path + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (!Rename(path, aside)) return std::nullopt;
    return aside;
  }
  return std::nullopt;
}

bool Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::vector<std::string> Files::List(const std::string& directory) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Files::Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace engine
