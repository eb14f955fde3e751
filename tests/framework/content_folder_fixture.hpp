#pragma once
// A framework test whose engine reads a content folder of the test's own: the real project
// settings plus whatever files the test writes (templates, data assets, scenes).
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/content.hpp"
#include "tests/framework/core/framework_fixture.hpp"

namespace framework_testing {

class ContentFolderTest : public FrameworkTest {
 protected:
  ContentFolderTest() : contentDir(testing_support::MakeTempDir("content")) {
    std::filesystem::copy_file(engine::DefaultContentDir() + "/ProjectSettings.json",
                               contentDir + "/ProjectSettings.json");
  }
  ~ContentFolderTest() override {
    std::error_code ec;
    std::filesystem::remove_all(contentDir, ec);
  }
  engine::EngineOptions Options() override {
    engine::EngineOptions options;
    options.contentDir = contentDir;
    return options;
  }
  // Writes content/<relative>, making its folders. Templates and assets are read on first use,
  // so files written before that are seen.
  void WriteContent(const std::string& relative, const std::string& text) {
    std::filesystem::path path = std::filesystem::path(contentDir) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string contentDir;
};

}  // namespace framework_testing
