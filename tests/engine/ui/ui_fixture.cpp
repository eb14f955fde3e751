#include "tests/engine/ui/ui_fixture.hpp"

#include <filesystem>
#include <fstream>

#include "engine/ui/rect_transform.hpp"

namespace testing_support {

namespace fs = std::filesystem;

engine::EngineOptions UiTest::Options() {
  contentRoot = MakeTempDir("ui-content");
  const fs::path real = engine::DefaultContentDir();
  fs::copy_file(real / "ProjectSettings.json", fs::path(contentRoot) / "ProjectSettings.json");
  fs::create_directory_symlink(real / "fonts", fs::path(contentRoot) / "fonts");
  engine::EngineOptions o;
  o.contentDir = contentRoot;
  return o;
}

void UiTest::SetUp() {
  EngineTest::SetUp();
  renderer = engine->AddModule<engine::Renderer>(RendererOptionsForTest());
  SetScreen(1080, 1920);
}

void UiTest::SetScreen(float width, float height) {
  renderer->SetScreenSize(static_cast<int>(width), static_cast<int>(height));
}

void UiTest::TearDown() {
  EngineTest::TearDown();
  std::error_code ec;
  fs::remove_all(contentRoot, ec);
}

void UiTest::WriteContent(const std::string& rel, const std::string& text) {
  fs::path p = fs::path(contentRoot) / rel;
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

engine::Scene* UiTest::LoadObjects(const std::string& objectsJson, const std::string& name) {
  WriteContent("scenes/" + name + ".json", "{\"objects\": " + objectsJson + "}");
  return engine->LoadSceneNow(name);
}

// Inactive objects too, unlike the engine's lookups.
engine::SceneObject& UiTest::Object(const std::string& name) {
  engine::SceneObject* o = nullptr;
  engine->ForEachLoadedRoot([&](engine::SceneObject& root) {
    if (!o) o = FindBelow(root, name);
  });
  if (!o) ADD_FAILURE() << "no object named " << name;
  return o ? *o : *engine->CreateObject("missing " + name);
}

engine::Vec2 UiTest::CenterOf(const std::string& objectName) {
  return Get<engine::RectTransform>(objectName).ScreenRect().Center();
}

}  // namespace testing_support
