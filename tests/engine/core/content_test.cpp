// Content files, templates, Instantiate and scenes, read from a content folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/content.hpp"
#include "engine/reflect/type_builder.hpp"
#include "tests/engine/core/hook_recorder.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace std::string_literals;

using engine::Ref;
using engine::SceneObject;
using testing_support::EngineTest;
using testing_support::HookRecorder;
using testing_support::HooksOf;
using testing_support::Journal;
using V = std::vector<std::string>;

namespace {

// A data asset with one field of each kind the tests need. Its reference to another Tuning makes
// it possible to write an asset that refers to itself.
struct Tuning : engine::Asset {
  float speed = 1;
  std::vector<int> steps;
  std::vector<engine::Color> tints;
  Ref<Tuning> next;
};

}  // namespace

// Files name the class by the string given here, and a field can be set from a file only if it is
// listed.
PAWTRAIL_REFLECT(Tuning, "Tests.Tuning") {
  t.Base<engine::Asset>();
  t.Field("speed", &Tuning::speed);
  t.Field("steps", &Tuning::steps);
  t.Field("tints", &Tuning::tints);
  t.Field("next", &Tuning::next);
}

// The folder that the tests below start from. Some of them write further files before loading, so
// a file has to be read when it is asked for and not all at the start.
class Content : public testing_support::ContentFolderEngineTest {
 protected:
  void WriteContent() override {
    // Gives layer 8 the name that the Pair template uses.
    Write("ProjectSettings.json", R"({"layers": {"0": "Default", "8": "Pickup"}})");
    // The same id serves two kinds of reference: target becomes the object called kid, while peer
    // becomes the recorder component on it. The class is written once with its full name and once
    // with the short one, and both have to work.
    Write("Resources/Pair.json", R"({
      "name": "Pair", "tag": "Dog", "layer": "Pickup",
      "components": [{"type": "Tests.HookRecorder", "fields": {"label": "root", "target": "kid", "peer": "kid"}}],
      "children": [{"name": "Kid", "id": "kid", "position": [1, 2, 3],
                    "components": [{"type": "HookRecorder", "fields": {"label": "kid", "target": "kid"}}]}]
    })");
    Write("Palette.json", R"({"colours": {"lawn": "#9CCC65", "sky": "#BDE7F7"}})");
    Write("Tuning.json", R"({"type": "Tests.Tuning", "fields": {"speed": 2.5, "steps": [1, 2]}})");
    // Holder refers to an object that comes after it in the file, so references can be settled
    // only once all the objects exist.
    Write("scenes/Level.json", R"({"objects": [
      {"name": "Holder", "components": [{"type": "HookRecorder", "fields": {"label": "holder", "target": "dog"}}]},
      {"name": "Dog", "id": "dog", "template": "Pair", "position": [5, 0, 0]}
    ]})");
  }
};

TEST_F(Content, TemplatesAreNeverActiveAndInstancesRemapReferencesIntoTheCopy) {
  // The journal is shared by all recorders and keeps entries from earlier tests, so it is emptied
  // first.
  Journal().clear();
  SceneObject* tmpl = engine->Content().LoadTemplate("Pair");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->IsTemplate());
  EXPECT_FALSE(tmpl->ActiveInHierarchy());
  EXPECT_TRUE(Journal().empty()) << "templates get no hooks";

  auto* parent = MakeObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  // The position is meant in world space: under a parent at x = 10 the copy must still end up at
  // (0, 0, 5), not at (10, 0, 5).
  SceneObject* copy = engine->Instantiate(*tmpl, {0, 0, 5}, engine::Quat::Identity(), &parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Pair(Clone)");
  EXPECT_EQ(copy->Tag(), "Dog");
  EXPECT_EQ(copy->Layer(), 8);
  EXPECT_TRUE(engine::ApproxEqual(copy->transform().Position(), {0, 0, 5}));
  SceneObject* kid = &copy->transform().GetChild(0)->sceneObject();
  auto* rootRec = copy->GetComponent<HookRecorder>();
  auto* kidRec = kid->GetComponent<HookRecorder>();
  EXPECT_EQ(rootRec->target.Get(), kid) << "a reference inside the tree points to the copy";
  EXPECT_EQ(rootRec->peer.Get(), kidRec);
  EXPECT_EQ(kidRec->target.Get(), kid);
  EXPECT_EQ(HooksOf("root"), (V{"Create", "Activate"})) << "hooks run before Instantiate returns";
  // An object finishes both of its hooks before its child begins.
  EXPECT_EQ(Journal(), (V{"root:Create", "root:Activate", "kid:Create", "kid:Activate"})) << "hierarchy order";
  // Errors about authored values name the template file, also from inside an instance.
  EXPECT_EQ(tmpl->TemplatePath(), "Pair");
  EXPECT_EQ(copy->TemplatePath(), "Pair");
  EXPECT_EQ(engine::ContentFileOf(*kid), "Resources/Pair.json");
  // An object made in code belongs to no template, so the file named is that of its scene.
  EXPECT_EQ(engine::ContentFileOf(*parent), "scenes/" + parent->GetScene()->Name() + ".json");

  // A live object can be copied too; references pointing outside the tree stay as they are.
  auto* outside = MakeObject("Outside");
  // Now one reference leaves the tree and one stays inside it, and the next copy has to treat them
  // differently.
  kidRec->target = outside;
  SceneObject* second = engine->Instantiate(*copy);
  auto* secondKid = second->transform().GetChild(0)->sceneObject().GetComponent<HookRecorder>();
  EXPECT_EQ(secondKid->target.Get(), outside);
  // The new root points to its own kid, not to the kid of the object it was copied from.
  EXPECT_EQ(second->GetComponent<HookRecorder>()->peer.Get(), secondKid);
}

TEST_F(Content, AVariantEditsTheTemplatesChildrenByPathAndLeavesTheTemplateAlone) {
  // Three files build on each other: Variant is based on Nest, which has Pair as a child. The path
  // Inner/Kid therefore reaches an object that comes from the template of a template.
  Write("Resources/Nest.json", R"({"name": "Nest", "children": [{"template": "Pair", "name": "Inner"}]})");
  Write("Resources/Variant.json", R"({
    "name": "Variant", "template": "Nest",
    "children": [
      {"edit": "Inner/Kid", "id": "kid", "position": [0, 9, 0], "active": false,
       "components": [{"type": "HookRecorder", "fields": {"label": "edited"}}]},
      {"name": "Extra", "components": [{"type": "HookRecorder", "fields": {"label": "extra", "target": "kid"}}]}
    ]})");
  SceneObject* variant = engine->Content().LoadTemplate("Variant");
  ASSERT_NE(variant, nullptr);
  // The two are Inner, which came from Nest, and Extra.
  ASSERT_EQ(variant->Children().size(), 2u) << "the edit adds no child";
  SceneObject& inner = *variant->Children()[0];
  ASSERT_EQ(inner.Children().size(), 1u);
  SceneObject& kid = *inner.Children()[0];
  EXPECT_TRUE(engine::ApproxEqual(kid.transform().LocalPosition(), {0, 9, 0}));
  EXPECT_FALSE(kid.ActiveSelf());
  ASSERT_EQ(kid.Components().size(), 1u) << "a component of the same class is edited, not added";
  auto* kidRec = kid.GetComponent<HookRecorder>();
  EXPECT_EQ(kidRec->label, "edited");
  // The edit named only the label; the target comes from Pair and must point to the kid in this
  // tree.
  EXPECT_EQ(kidRec->target.Get(), &kid) << "fields not named keep the template's values";
  // Extra finds the kid by an id given in the edit, so an edit can name a part for the rest of its
  // file.
  EXPECT_EQ(variant->Children()[1]->GetComponent<HookRecorder>()->target.Get(), &kid) << "ids name edited parts";

  // Loaded after the variant was built, to show that the edits went into a copy and not into the
  // shared Pair.
  SceneObject* pair = engine->Content().LoadTemplate("Pair");
  SceneObject& original = *pair->Children()[0];
  EXPECT_TRUE(engine::ApproxEqual(original.transform().LocalPosition(), {1, 2, 3}));
  EXPECT_EQ(original.GetComponent<HookRecorder>()->label, "kid");
}

TEST_F(Content, DataAssetsAreReadOnceAndShared) {
  auto* t = engine->Content().LoadAsset<Tuning>("Tuning");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->speed, 2.5f);
  EXPECT_EQ(t->steps, (std::vector<int>{1, 2}));
  // The same pointer, not an equal copy: whoever loads the asset shares one object.
  EXPECT_EQ(engine->Content().LoadAsset<Tuning>("Tuning"), t);
}

TEST_F(Content, ColoursAreReadAsHexOrAsPaletteKeysWithAnOptionalAlpha) {
  // Four ways to write a colour in one list: a palette key, a key with an alpha, eight hex digits
  // and plain numbers.
  Write("Tinted.json", R"({"type": "Tests.Tuning", "fields": {"tints": ["lawn", "sky@0.25", "#ff000080", [0, 0, 1]]}})");
  auto* t = engine->Content().LoadAsset<Tuning>("Tinted");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->tints.size(), 4u);
  EXPECT_EQ(t->tints[0], (engine::Color{0x9C / 255.f, 0xCC / 255.f, 0x65 / 255.f, 1}));
  // The part after the @ is the alpha and leaves the palette's red, green and blue alone.
  EXPECT_EQ(t->tints[1], (engine::Color{0xBD / 255.f, 0xE7 / 255.f, 0xF7 / 255.f, 0.25f}));
  // The last two of the eight digits are the alpha: 80 in hex is 128, and 128 / 255 is about 0.5.
  EXPECT_EQ(t->tints[2], (engine::Color{1, 0, 0, 0x80 / 255.f}));
  // Three numbers are enough; the alpha is then 1.
  EXPECT_EQ(t->tints[3], (engine::Color{0, 0, 1, 1}));

  struct Bad {
    const char* value;
    const char* expected;
  };
  // An alpha above 1 or a missing one makes the whole text an unknown key, while a text that
  // starts with # is judged as hex, by its length and its digits.
  for (const Bad& b : {Bad{"\"grass\"", "unknown palette colour \"grass\""}, Bad{"\"lawn@2\"", "unknown palette colour"},
                       Bad{"\"lawn@\"", "unknown palette colour"}, Bad{"\"#12345\"", "expected a colour"},
                       Bad{"\"#gg0000\"", "expected a colour"}}) {
    // The same file is written anew for each value, so a load that failed must not be remembered.
    Write("BadTint.json", std::string(R"({"type": "Tests.Tuning", "fields": {"tints": [)") + b.value + "]}}");
    log->Clear();
    EXPECT_EQ(engine->Content().LoadAsset<Tuning>("BadTint"), nullptr) << b.value;
    auto errors = log->Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << b.value;
    // The error has to lead to the element in the list, not just to the field.
    EXPECT_NE(errors[0].find("BadTint.json, field fields.tints[0]: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(b.expected), std::string::npos) << errors[0];
  }
}

TEST_F(Content, SceneLoadsAdditivelyAtTheEndOfTheFrameAndUnloadsWithHooks) {
  Journal().clear();
  engine->CreateScene("Boot");
  auto op = engine->LoadSceneAdditive("Level");
  // The call only asks for the load; the scene must not appear in the middle of a frame.
  EXPECT_EQ(engine->SceneCount(), 1);
  StepFrames(1);
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(engine->SceneCount(), 2);
  engine::Scene* level = engine->GetSceneByName("Level");
  ASSERT_NE(level, nullptr);
  auto* holder = engine->FindObject("Holder")->GetComponent<HookRecorder>();
  EXPECT_EQ(holder->target.Get(), engine->FindObject("Dog")) << "references across a file's objects";
  EXPECT_TRUE(engine::ApproxEqual(engine->FindObject("Dog")->transform().Position(), {5, 0, 0}));
  // One on Holder, and two from the Pair template that Dog is made of.
  EXPECT_EQ(engine->FindObjectsOfType<HookRecorder>().size(), 3u);

  // New objects go to the active scene; survivors outlive the unload.
  ASSERT_TRUE(engine->SetActiveScene(level));
  SceneObject* inLevel = MakeObject("InLevel");
  SceneObject* survivor = MakeObject("Survivor");
  // Takes the survivor out of the level before the unload is asked for.
  engine->DontDestroyOnLoad(survivor);
  EXPECT_EQ(inLevel->GetScene(), level);
  // A Ref turns empty when its object is destroyed, so it can still be asked afterwards, unlike
  // the plain pointer.
  Ref<SceneObject> inLevelRef = inLevel;
  auto unload = engine->UnloadSceneAsync(level);
  bool completed = false;
  // The routine gets what it needs as parameters, because those are kept with the coroutine, while
  // captures would be gone with the temporary lambda. The flag is a local of the test and must
  // outlive the routine.
  engine->FindObject("Survivor")->AddComponent<HookRecorder>("waiter")->StartRoutine(
      [](engine::AsyncOperationPtr op, bool* done) -> engine::Routine {
        // Goes on only after the unload is done.
        co_await engine::WaitFor(op);
        *done = true;
      }(unload, &completed));
  StepFrames(1);
  EXPECT_TRUE(unload->IsDone());
  // Only Boot is counted: the place where survivors are kept is not one of the scenes.
  EXPECT_EQ(engine->SceneCount(), 1);
  EXPECT_FALSE(inLevelRef);
  EXPECT_NE(engine->FindObject("Survivor"), nullptr);
  EXPECT_EQ(HooksOf("holder").back(), "Destroy");
  // One more frame gives the waiting routine its turn after the unload.
  StepFrames(1);
  EXPECT_TRUE(completed);
}

// One broken template. The label becomes part of the test's name, so it has to be unique.
struct BadCase {
  const char* label;
  const char* file;     // under Resources/
  const char* text;     // nullptr: file missing
  const char* expected; // part of the one error line
};

// Building on Content keeps the good files at hand: the case that edits a missing child needs
// Pair.
class BadContent : public Content, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, GivesOneErrorLineNamingFileAndFieldAndLoadsNothing) {
  const BadCase& c = GetParam();
  if (c.text) Write(std::string("Resources/") + c.file + ".json", c.text);
  log->Clear();
  EXPECT_EQ(engine->Content().LoadTemplate(c.file), nullptr);
  auto errors = log->Messages(engine::LogLevel::Error);
  // Exactly one line: a bad file must neither fail silently nor set off a chain of further errors.
  ASSERT_EQ(errors.size(), 1u) << c.label;
  EXPECT_NE(errors[0].find(std::string("Resources/") + c.file + ".json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
}

// Where a single value is at fault, the expected text holds its whole path from the top of the
// file, with indices. In the last case the path is right as far as Kid, and only Paw is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    ::testing::Values(
        BadCase{"missing", "Missing", nullptr, "file not found"},
        BadCase{"malformed", "Malformed", R"({"name": "x", )", "malformed JSON"},
        BadCase{"wrong type", "WrongType",
                R"({"components": [{"type": "HookRecorder", "fields": {"counter": "three"}}]})",
                "field components[0].fields.counter: expected an integer"},
        BadCase{"unknown field", "UnknownField",
                R"({"components": [{"type": "HookRecorder", "fields": {"colour": 1}}]})",
                "field components[0].fields.colour: unknown field"},
        BadCase{"unknown class", "UnknownClass", R"({"components": [{"type": "Nope"}]})",
                "unknown component class \"Nope\""},
        BadCase{"dangling id", "Dangling",
                R"({"components": [{"type": "HookRecorder", "fields": {"target": "ghost"}}]})",
                "field components[0].fields.target: no object with the id \"ghost\""},
        BadCase{"bad layer", "BadLayer", R"({"layer": "Lava"})", "field layer: unknown layer \"Lava\""},
        BadCase{"unknown key", "UnknownKey", R"({"colour": [1, 0, 0]})", "field colour: unknown key"},
        BadCase{"edit of a missing child", "BadEdit",
                R"({"name": "BadEdit", "template": "Pair", "children": [{"edit": "Kid/Paw", "active": false}]})",
                "field children[0].edit: \"BadEdit\" has no child \"Kid/Paw\" to edit"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the spaces in the labels are
      // replaced.
      std::string n = info.param.label;
      for (auto& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// Files that used to crash the game, or to stop it through an escaped exception, and the other
// kinds of bad bytes: each is one error line naming the file, and nothing is loaded.
TEST_F(Content, HostileFilesGiveOneErrorLineAndTheGameGoesOn) {
  // Repeats open, puts the middle in once and then repeats close: a depth of 2 with brackets
  // around 1 gives [[1]].
  auto nested = [](int depth, const std::string& open, const std::string& close, const std::string& middle = "") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += middle;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  // 70 levels of children: within the JSON limit, beyond the object limit.
  const std::string deepChildren = nested(70, R"({"name": "n", "children": [)", "]}");
  // 40 levels load on their own but not below 30 more, so the limit has to count through
  // templates.
  Write("Resources/Tall.json", nested(40, R"({"name": "n", "children": [)", "]}"));
  // Neither file names itself: A has B as a child and B is based on A, so the loop shows only when
  // both are followed.
  Write("Resources/Loop/A.json", R"({"name": "A", "children": [{"template": "Loop/B"}]})");
  Write("Resources/Loop/B.json", R"({"name": "B", "template": "Loop/A"})");
  // An asset whose next is the asset itself.
  Write("Loop.json", R"({"type": "Tests.Tuning", "fields": {"next": {"asset": "Loop"}}})");
  // A folder with a file's name: the path exists but cannot be read as a file.
  std::filesystem::create_directories(std::filesystem::path(root) / "Resources/Folder.json");
  // The numbers sit just past different limits. 1e400 is too large even for a double, so the
  // parser refuses it, while 1e39 is a valid double but beyond the largest float, about 3.4e38, so
  // the field is named. 3000000000 is over the largest 32-bit integer, 2147483647. 4294967296 is
  // 2^32, which would turn into layer 0 if it were cut down to 32 bits before the check.
  struct Case {
    const char* file;  // under Resources/
    // A string and not a plain pointer, because one case has a NUL byte in its middle and would be
    // cut off there.
    std::string text;  // empty: written by the set-up above
    const char* expected;
  } cases[] = {
      {"Deep", R"({"name": "x", "tag": )" + nested(60000, "[", "]") + R"(, "layer": 0})",
       "malformed JSON: nested deeper than 256 levels"},
      {"HugeNumber", R"({"position": [1e400, 0, 0]})", "malformed JSON"},
      {"BeyondAFloat", R"({"scale": [1, 1e39, 1]})", "field scale[1]: number out of range: 1e+39 does not fit a float"},
      {"CounterOutOfRange",
       R"({"components": [{"type": "HookRecorder", "fields": {"counter": 3000000000.0}}]})",
       "field components[0].fields.counter: integer out of range"},
      {"DeepChildren", deepChildren, "objects nest deeper than 64 levels"},
      {"TallTemplate", nested(30, R"({"children": [)", "]}", R"({"template": "Tall"})"),
       "objects nest deeper than 64 levels"},
      {"Self", R"({"name": "Self", "template": "Self"})", "it contains or refers to itself (Resources/Self -> Resources/Self)"},
      {"RefSelf", R"({"components": [{"type": "HookRecorder", "fields": {"target": {"template": "RefSelf"}}}]})",
       "it contains or refers to itself"},
      {"Loop/A", "", "Resources/Loop/A -> Resources/Loop/B -> Resources/Loop/A"},
      {"UsesLoopAsset", R"({"components": [{"type": "HookRecorder", "fields": {"target": {"asset": "Loop"}}}]})",
       "it contains or refers to itself (Resources/UsesLoopAsset -> Loop -> Loop)"},
      {"Folder", "", "Resources/Folder.json: is a folder, not a file"},
      {"Empty", " ", "malformed JSON"},
      {"Truncated", R"({"name": "x", "children": [{"name": )", "malformed JSON"},
      {"NotUtf8", "{\"name\": \"caf\xe9\"}", "malformed JSON"},
      {"Nul", "{\"name\": \"a\"}\0{\"x\":1}"s, "malformed JSON: a NUL byte"},
      {"WrongType", R"({"name": 5})", "field name: expected a string, found an integer"},
      {"HugeLayer", R"({"layer": 4294967296})", "field layer: layer must be 0 to 31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Loop/A and Folder exist already and must not be overwritten.
    if (!c.text.empty()) Write(std::string("Resources/") + c.file + ".json", c.text);
    log->Clear();
    EXPECT_EQ(engine->Content().LoadTemplate(c.file), nullptr);
    const auto errors = log->Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1]);
    // The line must begin with the file that was asked for, even when the fault lies in a file
    // that it refers to.
    EXPECT_EQ(errors[0].rfind(std::string("Resources/") + c.file + ".json", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
  // Scenes and data assets read through the same reader.
  Write("scenes/Huge.json", R"({"objects": [{"scale": [1, 1e400, 1]}]})");
  log->Clear();
  EXPECT_EQ(engine->LoadSceneNow("Huge"), nullptr);
  EXPECT_EQ(engine->Content().LoadAsset("Loop"), nullptr);
  // One error for the scene and one for the asset.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 2);
  // Also shows that the failed load of TallTemplate did not spoil the template it used.
  EXPECT_NE(engine->Content().LoadTemplate("Tall"), nullptr) << "40 levels are fine on their own";
  EXPECT_NE(engine->Content().LoadTemplate("Pair"), nullptr) << "the good files still load";
}

TEST_F(Content, PathsThatLeaveTheContentFolderAreRefusedBeforeAnythingIsOpened) {
  // The file really exists one folder above the templates, so the refusals below cannot come from
  // a file that is not there.
  Write("Outside.json", R"({"type": "Tests.Tuning", "fields": {}})");
  Write("Resources/Inside.json", R"({"name": "Inside"})");
  log->Clear();
  EXPECT_EQ(engine->Content().LoadTemplate("../Outside"), nullptr);
  // Starts inside the folder, but the two steps up lead out of it again to the same file.
  EXPECT_EQ(engine->Content().LoadTemplate("Props/../../Outside"), nullptr);
  // An absolute path is refused as well, without needing any step up.
  EXPECT_EQ(engine->Content().LoadAsset("/etc/passwd"), nullptr);
  // Seen from the scenes folder this would be the Tuning.json written by the set-up.
  EXPECT_EQ(engine->LoadSceneNow("../Tuning"), nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 4);
  // The reason given is the path itself, not a missing file.
  EXPECT_TRUE(log->Contains("Template \"../Outside\" is refused: it contains \"..\""));
  EXPECT_NE(engine->Content().LoadTemplate("Inside"), nullptr);
  // The class is registered and can be found by its name, so it is the kind of class that has to
  // be checked.
  EXPECT_EQ(MakeObject()->AddComponentByName("Tests.Tuning"), nullptr) << "a data asset class is no component";
}
