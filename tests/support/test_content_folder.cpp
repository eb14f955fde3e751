/*
 * Builds a throwaway content folder on disk and hands its path to an engine through Options().
 */
#include "tests/support/test_content_folder.hpp"

#include <filesystem>
#include <fstream>

#include "engine/core/content.hpp"
#include "tests/support/engine_fixture.hpp"

namespace testing_support {

namespace fs = std::filesystem;

TestContentFolder::TestContentFolder(const std::string& label) : _path(MakeTempDir(label)) {}

TestContentFolder::~TestContentFolder() {
  std::error_code ec;
  // Removes a linked folder's link, not its target, so the project's content survives.
  fs::remove_all(_path, ec);
}

void TestContentFolder::Write(const std::string& relativePath, const std::string& text) const {
  const fs::path path = fs::path(_path) / relativePath;
  fs::create_directories(path.parent_path());
  // The temporary stream closes with this statement, so a reader can open the file next; an
  // existing file is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

void TestContentFolder::TakeFromProject(const std::string& relativePath) const {
  const fs::path from = fs::path(engine::DefaultContentDir()) / relativePath;
  const fs::path to = fs::path(_path) / relativePath;
  fs::create_directories(to.parent_path());
  // Writing below a linked folder would change the project's own files, while a copy is
  // independent.
  if (fs::is_directory(from))
    fs::create_directory_symlink(from, to);
  else
    fs::copy_file(from, to);
}

engine::EngineOptions TestContentFolder::Options() const {
  engine::EngineOptions options;
  options.contentDir = _path;
  return options;
}

}  // namespace testing_support
