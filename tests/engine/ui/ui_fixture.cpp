/*
 * Gives each interface test an engine with its own content folder, and loads scenes from JSON
 * written into it. Options creates that folder, so nothing can be written before it has run.
 * TearDown lets the base finish first and only then drops the folder.
 */
#include "tests/engine/ui/ui_fixture.hpp"

#include "engine/ui/rect_transform.hpp"

namespace testing_support {

engine::EngineOptions UiTest::Options() {
  content.emplace("ui-content");
  content->TakeFromProject("ProjectSettings.json");
  content->TakeFromProject("fonts");
  return content->Options();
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
  content.reset();
}

void UiTest::WriteContent(const std::string& rel, const std::string& text) { content->Write(rel, text); }

engine::Scene* UiTest::LoadObjects(const std::string& objectsJson, const std::string& name) {
  WriteContent("scenes/" + name + ".json", "{\"objects\": " + objectsJson + "}");
  return engine->LoadSceneNow(name);
}

// Inactive objects too, unlike the engine's lookups.
engine::SceneObject& UiTest::Object(const std::string& name) {
  engine::SceneObject* o = nullptr;
  engine->ForEachLoadedRoot([&](engine::SceneObject& root) {
    // The first match in root order wins, so names should be unique within a test.
    if (!o) o = FindBelow(root, name);
  });
  if (!o) ADD_FAILURE() << "no object named " << name;
  return o ? *o : *engine->CreateObject("missing " + name);
}

engine::Vec2 UiTest::CenterOf(const std::string& objectName) {
  return Get<engine::RectTransform>(objectName).ScreenRect().Center();
}

}  // namespace testing_support
