#pragma once
// Boots a headless engine on a content folder of the test's own (the real project settings and
// fonts, plus scenes the test writes), for interface tests.
#include <optional>
#include <string>

#include "engine/core/content.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_content_folder.hpp"

namespace testing_support {

// The screen is 1080 x 1920 (the reference resolution) unless a test sets another.
class UiTest : public EngineTest {
 protected:
  engine::EngineOptions Options() override;
  void SetUp() override;
  void TearDown() override;

  // The renderer the test runs with: headless unless a test draws for real.
  virtual engine::RendererOptions RendererOptionsForTest() { return {}; }
  // The headless renderer's screen size in pixels.
  void SetScreen(float width, float height);

  // Writes content/scenes/<name>.json with these objects (a JSON list) and loads it now.
  engine::Scene* LoadObjects(const std::string& objectsJson, const std::string& name = "Ui");
  void WriteContent(const std::string& relativePath, const std::string& text);

  engine::UiModule& Ui() { return engine::UiModule::Get(); }
  engine::SceneObject& Object(const std::string& name);
  template <class T>
  T& Get(const std::string& objectName) {
    T* c = Object(objectName).GetComponent<T>();
    EXPECT_NE(c, nullptr) << objectName << " has no such component";
    return *c;
  }
  engine::Vec2 CenterOf(const std::string& objectName);

  std::optional<TestContentFolder> content;
  engine::Renderer* renderer = nullptr;
};

}  // namespace testing_support
