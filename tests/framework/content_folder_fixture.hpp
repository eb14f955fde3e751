#pragma once
// A framework test whose engine reads a content folder of the test's own: the real project
// settings plus whatever files the test writes (templates, data assets, scenes).
#include <string>

#include "engine/core/content.hpp"
#include "tests/framework/core/framework_fixture.hpp"
#include "tests/support/test_content_folder.hpp"

namespace framework_testing {

class ContentFolderTest : public FrameworkTest {
 protected:
  ContentFolderTest() { content.TakeFromProject("ProjectSettings.json"); }
  engine::EngineOptions Options() override { return content.Options(); }
  // Writes content/<relative>, making its folders. Templates and assets are read on first use,
  // so files written before that are seen.
  void WriteContent(const std::string& relative, const std::string& text) { content.Write(relative, text); }

  testing_support::TestContentFolder content{"content"};
  const std::string contentDir = content.Path();
};

}  // namespace framework_testing
