#include "tests/framework/levels/level_fixture.hpp"

#include <nlohmann/json.hpp>

#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(level_testing::ProbeLevel, "Tests.ProbeLevel") { t.Base<Tessel::Level>(); }

namespace level_testing {

void SetField(engine::Object& object, const std::string& field, const engine::Json& value) {
  const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(object));
  ASSERT_NE(info, nullptr);
  const engine::FieldInfo* f = info->FindField(field);
  ASSERT_NE(f, nullptr) << field;
  engine::JsonReadContext ctx;
  f->read(info->FromObject(&object), value, ctx);
}

void RealContentTest::SetUp() {
  EngineTest::SetUp();
  ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
  StepFrames(2);  // the game scene is in and announced
  // The start-up scene registers the game's own loader; these tests are about the template
  // loader itself, so a plain one takes its place.
  Tessel::ServiceLocator::RemoveSystem<Tessel::LevelLoaderSystemBase>();
  loader = Tessel::ServiceLocator::AddSystem<Tessel::PrefabLevelLoaderSystem>();
  ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->Root(), nullptr) << "the game scene's UiRoot";
  SetField(*loader, "_path", "Levels/Test/");
  SetField(*loader, "_prefix", "Level");
  SetField(*loader, "_numberOfLevels", 3);
  notes.emplace(*loader, [this](const std::string& what) { Note(what); });
  runner = MakeObject("Runner")->AddComponent<FrameHookRunner>();
}

void RealContentTest::TearDown() {
  notes.reset();
  EngineTest::TearDown();
}

}  // namespace level_testing
