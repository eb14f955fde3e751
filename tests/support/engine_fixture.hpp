#pragma once
// Boots an engine headless with a fixed frame time, captures the log and gives each test its own
// data folder.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "tests/support/test_content_folder.hpp"

namespace testing_support {

// A fresh, empty data folder below the system's temporary folder.
std::string MakeTempDir(const std::string& label);

// The object of this name in `root`'s tree, inactive ones too (the engine's lookups skip those),
// or null.
engine::SceneObject* FindBelow(engine::SceneObject& root, const std::string& name);

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Override to boot with other options (for example a content folder of the test's own).
  virtual engine::EngineOptions Options() { return {}; }
  // Steps whole frames with the fixed frame time.
  void StepFrames(int frames = 1);
  engine::Scene* MakeScene(const std::string& name = "Test");
  engine::SceneObject* MakeObject(const std::string& name = "Object") { return engine->CreateObject(name); }

  float frameTime = 1.0f / 60.0f;
  std::string dataDir;
  std::unique_ptr<engine::LogCapture> log;
  std::unique_ptr<engine::Engine> engine;
};

// An engine booted over a content folder of the test's own, filled by WriteContent() before the
// engine reads it; later writes are for files a test loads itself.
class ContentFolderEngineTest : public EngineTest {
 protected:
  engine::EngineOptions Options() override;
  void TearDown() override;
  virtual void WriteContent() {}
  // Writes `text` to `relativePath` below the content folder, making its folders.
  void Write(const std::string& relativePath, const std::string& text) { content->Write(relativePath, text); }

  std::optional<TestContentFolder> content;
  std::string root;  // its path
};

}  // namespace testing_support
