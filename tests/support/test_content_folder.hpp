#pragma once
// A content folder of a test's own below the system's temporary folder, removed with the object:
// the files the test writes, plus what it takes over from the project's content (its settings,
// the fonts). An engine booted with Options() reads it.
#include <string>

#include "engine/core/engine.hpp"

namespace testing_support {

class TestContentFolder {
 public:
  explicit TestContentFolder(const std::string& label);
  ~TestContentFolder();
  TestContentFolder(const TestContentFolder&) = delete;
  TestContentFolder& operator=(const TestContentFolder&) = delete;

  const std::string& Path() const { return _path; }
  // Writes `text` to `relativePath` below the folder, making its folders.
  void Write(const std::string& relativePath, const std::string& text) const;
  // Copies a file of the project's content in (ProjectSettings.json), or links a folder (fonts).
  void TakeFromProject(const std::string& relativePath) const;
  engine::EngineOptions Options() const;

 private:
  std::string _path;
};

}  // namespace testing_support
