/*
 * Gives each test a fresh engine over its own temporary data folder and takes both down
 * afterwards. SetUp calls the virtual Options() last, so a derived fixture can fill its content
 * folder there, just before the engine is constructed from the result.
 */
#include "tests/support/engine_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/scene_object.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/wall_clock.hpp"

namespace testing_support {

std::string MakeTempDir(const std::string& label) {
  namespace fs = std::filesystem;
  std::random_device rd;
  std::string name = "pawtrail-" + label + "-" + std::to_string(rd()) + std::to_string(rd());
  fs::path p = fs::temp_directory_path() / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

engine::SceneObject* FindBelow(engine::SceneObject& root, const std::string& name) {
  // Parents are compared before their children, depth first, so among duplicate names the first in
  // that order wins.
  if (root.Name() == name) return &root;
  for (auto& child : root.Children())
    if (engine::SceneObject* found = FindBelow(*child, name)) return found;
  return nullptr;
}

void EngineTest::SetUp() {
  log = std::make_unique<engine::LogCapture>();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dataDir = MakeTempDir(std::string(info->test_suite_name()) + "-" + info->name());
  engine::DataFolder::SetOverride(dataDir);
  engine::Preferences::Reload();
  engine::WallClock::ClearOverride();
  engine = std::make_unique<engine::Engine>(Options());
}

void EngineTest::TearDown() {
  // The engine goes while its data folder and the log capture still exist; the capture, begun
  // before it in SetUp, spans its shutdown too.
  engine.reset();
  engine::Preferences::Reload();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  log.reset();
}

void EngineTest::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine->Step(frameTime);
}

engine::EngineOptions ContentFolderEngineTest::Options() {
  content.emplace("content");
  root = content->Path();
  WriteContent();
  return content->Options();
}

void ContentFolderEngineTest::TearDown() {
  // The engine must be gone before the content folder it was booted over is deleted.
  EngineTest::TearDown();
  content.reset();
}

engine::Scene* EngineTest::MakeScene(const std::string& name) { return engine->CreateScene(name); }

}  // namespace testing_support
