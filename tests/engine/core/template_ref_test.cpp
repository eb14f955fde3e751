// Template references that load when first asked for, from a content folder of the test's own.
#include "engine/core/template_ref.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/type_builder.hpp"
#include "tests/engine/core/hook_recorder.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::SceneObject;
using engine::TemplateRef;
using testing_support::HookRecorder;

namespace {

// Holds both forms of reference: to a component on a template's object, and to the object itself.
struct Chooser : engine::Component {
  std::vector<TemplateRef<HookRecorder>> choices;
  TemplateRef<SceneObject> any;
};

}  // namespace

// The names given here are the ones the JSON below must use for the type and its fields.
PAWTRAIL_REFLECT(Chooser, "Tests.Chooser") {
  t.Base<engine::Component>();
  t.Field("choices", &Chooser::choices);
  t.Field("any", &Chooser::any);
}

namespace {

// Wraps the text in a one-component template. `fields` is pasted in unescaped, so it has to be a
// complete JSON object.
std::string Holder(const std::string& fields) {
  return R"({"name": "Holder", "components": [{"type": "Tests.Chooser", "fields": )" + fields + "}]}";
}

class TemplateRefs : public testing_support::ContentFolderEngineTest {
 protected:
  // The three choices in Holder cover three outcomes: Good loads and has a HookRecorder, Broken is
  // cut off in the middle of its JSON, and Plain loads but has no such component.
  void WriteContent() override {
    Write("ProjectSettings.json", R"({"layers": {"0": "Default"}})");
    Write("Resources/Good.json", R"({"name": "Good", "components": [{"type": "HookRecorder", "fields": {"label": "good"}}]})");
    Write("Resources/Broken.json", R"({"name": "Broken", "children": [)");
    Write("Resources/Plain.json", R"({"name": "Plain"})");
    Write("Resources/Holder.json",
          Holder(R"({"choices": [{"template": "Good"}, {"template": "Broken"}, {"template": "Plain"}], "any": {"template": "Plain"}})"));
  }
};

TEST_F(TemplateRefs, ATemplateIsReadWhenFirstAskedForAndOneThatDoesNotLoadIsOneErrorLineThen) {
  SceneObject* holder = engine->Content().LoadTemplate("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0) << "the broken template is not read with the file that names it";
  Chooser* chooser = holder->GetComponent<Chooser>();
  // Copied before any reference has been asked for, so the copy must carry the names of the
  // templates, not just results already found.
  Chooser* copy = engine->Instantiate(*holder)->GetComponent<Chooser>();
  ASSERT_TRUE(chooser && copy);
  ASSERT_EQ(copy->choices.size(), 3u);
  // The comparison is by address: Get has to give the component on the stored template itself, not
  // one on a fresh copy.
  HookRecorder* good = engine->Content().LoadTemplate("Good")->GetComponent<HookRecorder>();
  EXPECT_EQ(copy->choices[0].Get(), good) << "a copy names the same templates";
  EXPECT_EQ(chooser->choices[0].Get(), good);
  EXPECT_EQ(chooser->any.Get(), engine->Content().LoadTemplate("Plain"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);

  // Broken is first read here, and the failure has to be remembered, or the second call would log
  // again.
  EXPECT_EQ(chooser->choices[1].Get(), nullptr);
  EXPECT_EQ(chooser->choices[1].Get(), nullptr);
  ASSERT_EQ(log->Count(engine::LogLevel::Error), 1) << "asked twice, reported once";
  EXPECT_NE(log->Messages(engine::LogLevel::Error)[0].find("Resources/Broken.json"), std::string::npos);
  // Plain was found without trouble through `any`, which asks only for an object. Here a
  // HookRecorder is asked for, so the same template gives null and an error of its own.
  EXPECT_EQ(chooser->choices[2].Get(), nullptr);
  ASSERT_EQ(log->Count(engine::LogLevel::Error), 2);
  EXPECT_NE(log->Messages(engine::LogLevel::Error)[1].find("Resources/Plain.json: the template has no"), std::string::npos);
}

// Unlike Broken above, whose file exists and fails only when asked for, these references are
// judged while the file that names them is being read.
TEST_F(TemplateRefs, AMissingOrRefusedTemplateIsAnErrorOfTheFileThatNamesIt) {
  const struct {
    const char* file;
    const char* fields;
    const char* expected;
  } cases[] = {
      {"Missing", R"({"any": {"template": "Nowhere"}})", "template \"Nowhere\" could not be loaded: there is no such file"},
      {"Outside", R"({"any": {"template": "../Palette"}})", "template \"../Palette\" is refused"},
      {"NotAReference", R"({"choices": ["Good"]})", "a template reference is {\"template\": path}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Written with the engine already running; each case has its own file name, so no earlier load
    // can answer for it.
    Write(std::string("Resources/") + c.file + ".json", Holder(c.fields));
    // Drops the previous case's error so that the count of one below belongs to this case.
    log->Clear();
    // One bad reference refuses the whole holder, not just the field.
    EXPECT_EQ(engine->Content().LoadTemplate(c.file), nullptr);
    ASSERT_EQ(log->Count(engine::LogLevel::Error), 1);
    const std::string line = log->Messages(engine::LogLevel::Error)[0];
    // The line names the file holding the reference, which is where the mistake has to be
    // corrected.
    EXPECT_NE(line.find(std::string("Resources/") + c.file + ".json"), std::string::npos) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
  }
}

}  // namespace
