// Buttons bound in content call the named public operation on the target's component; a binding
// that cannot work is a content error naming the file and the field.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using engine::Button;
using testing_support::UiTest;

namespace {

// Counts its calls per instance, so a test can tell which component a binding reached and how many
// times.
struct WinPopupStub : engine::Component {
  int nextLevelCalls = 0;
  void NextLevel() { ++nextLevelCalls; }
};

// Adds nothing of its own: NextLevel and its counter come from the base, so a binding that reaches
// this component has to find the operation there.
struct MenuStub : WinPopupStub {};

}  // namespace

// The registered name, not the C++ one, is what content refers to. Components are listed as
// "Tests.UI_WinPopupStub", while the bindings below use both that full name and the short
// "UI_WinPopupStub".
PAWTRAIL_REFLECT(WinPopupStub, "Tests.UI_WinPopupStub") {
  t.Base<engine::Component>();
  t.Method("NextLevel", &WinPopupStub::NextLevel);
}
// Registers only the base and no method, so the operation is known for this type through
// WinPopupStub alone.
PAWTRAIL_REFLECT(MenuStub, "Tests.MenuStub") { t.Base<WinPopupStub>(); }

namespace {

// Splices the binding in as the sole onClick entry of a fixed tree, Root > Popup > Next. The
// Button is the third component of the first child of the first child, which gives the path
// components[2].fields.onClick[0] that BadButtonBinding expects; moving an object or component
// here changes that path.
std::string PopupWithButton(const std::string& binding) {
  return R"([{"name": "Root", "components": [{"type": "Canvas"}], "children": [
    {"name": "Popup", "id": "popup", "components": [{"type": "Tests.UI_WinPopupStub"}], "children": [
      {"name": "Next", "components": [{"type": "RectTransform", "fields": {"size": [500, 160]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [)" +
         binding + R"(]}}]}]}]}])";
}

}  // namespace

TEST_F(UiTest, AButtonInAContentFileCallsItsBoundOperation) {
  ASSERT_NE(LoadObjects(PopupWithButton(R"({"target": "popup", "operation": "UI_WinPopupStub.NextLevel"})")), nullptr);
  auto& popup = Get<WinPopupStub>("Popup");
  Ui().PointerDown(CenterOf("Next"));
  EXPECT_EQ(popup.nextLevelCalls, 0) << "the press alone does not click";
  Ui().PointerUp(CenterOf("Next"));
  EXPECT_EQ(popup.nextLevelCalls, 1);
  // A binding that works must also leave no error in the log, not just raise the counter.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(UiTest, AnOperationOfABaseClassReachesTheDerivedComponent) {
  // The binding names the base class by its full name, while the target carries only the derived
  // Tests.MenuStub.
  ASSERT_NE(LoadObjects(R"([{"name": "Root", "components": [{"type": "Canvas"}], "children": [
    {"name": "Menu", "id": "menu", "components": [{"type": "Tests.MenuStub"}]},
    {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "menu", "operation": "Tests.UI_WinPopupStub.NextLevel"}]}}]}]}])"),
            nullptr);
  // Click() is called directly, without the pointer, so this button needs neither an Image to hit
  // nor a size.
  Get<Button>("Go").Click();
  EXPECT_EQ(Get<MenuStub>("Menu").nextLevelCalls, 1);
}

TEST_F(UiTest, AButtonInATemplateCallsTheCopyItBelongsTo) {
  // The target id is that of the template's own root. Every copy comes from the same text, so the
  // id has to lead to the root of the copy that holds the button.
  WriteContent("Resources/Popup.json", R"({"name": "Popup", "id": "popup",
    "components": [{"type": "Tests.UI_WinPopupStub"}],
    "children": [{"name": "Next", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "popup", "operation": "UI_WinPopupStub.NextLevel"}]}}]}]})");
  engine::SceneObject* tmpl = engine->Content().LoadTemplate("Popup");
  ASSERT_NE(tmpl, nullptr);
  engine::SceneObject* a = engine->Instantiate(*tmpl);
  engine::SceneObject* b = engine->Instantiate(*tmpl);
  // Clicks the second copy on purpose: a binding tied to the template or to the first copy would
  // raise the wrong counter, and the three checks below tell these apart.
  b->transform().Find("Next")->sceneObject().GetComponent<Button>()->Click();
  EXPECT_EQ(a->GetComponent<WinPopupStub>()->nextLevelCalls, 0);
  EXPECT_EQ(b->GetComponent<WinPopupStub>()->nextLevelCalls, 1);
  EXPECT_EQ(tmpl->GetComponent<WinPopupStub>()->nextLevelCalls, 0);
}

TEST_F(UiTest, AClickWhoseTargetIsGoneIsAnErrorNotACrash) {
  ASSERT_NE(LoadObjects(PopupWithButton(R"({"target": "popup", "operation": "UI_WinPopupStub.NextLevel"})")), nullptr);
  // Removes just the component and leaves the Popup object, so the error can still name the
  // target. It must be gone before the click on the next line.
  engine->DestroyImmediate(Object("Popup").GetComponent<WinPopupStub>());
  Get<Button>("Next").Click();
  // The message gives the class by its full registered name but the operation as the content wrote
  // it.
  EXPECT_TRUE(log->Contains("Popup has no Tests.UI_WinPopupStub to call UI_WinPopupStub.NextLevel on"));
}

// One faulty binding and the error it must cause. The label becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct BadBinding {
  const char* label;
  const char* binding;
  const char* field;   // where the error points
  // A piece of the message, matched as a substring, so the rest of the wording is free to change.
  const char* reason;
};

class BadButtonBinding : public UiTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadButtonBinding, IsAContentErrorNamingFileAndField) {
  const BadBinding& c = GetParam();
  // One bad binding fails the load as a whole: nothing is returned, not a scene with a dead
  // button.
  EXPECT_EQ(LoadObjects(PopupWithButton(c.binding)), nullptr);
  auto errors = log->Messages(engine::LogLevel::Error);
  // Exactly one error, so a fault that sets off follow-up reports fails here. It is an assertion
  // because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  const std::string& e = errors[0];
  EXPECT_NE(e.find("scenes/Ui.json"), std::string::npos) << e;
  // The field completes the path after the dot, for example "...onClick[0].operation" for a
  // misspelt operation.
  EXPECT_NE(e.find(std::string("objects[0].children[0].children[0].components[2].fields.onClick[0].") + c.field),
            std::string::npos)
      << e;
  EXPECT_NE(e.find(c.reason), std::string::npos) << e;
}

// Each case spoils one thing and keeps the rest valid. In targetWithoutTheClass the operation
// itself exists, since MenuStub inherits NextLevel, but the popup is only the base type; the error
// therefore points at the target and not at the operation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadButtonBinding,
    ::testing::Values(
        BadBinding{"unknownOperation", R"({"target": "popup", "operation": "UI_WinPopupStub.NextLvl"})", "operation",
                   "unknown operation \"UI_WinPopupStub.NextLvl\": UI_WinPopupStub has no public operation NextLvl"},
        BadBinding{"unknownClass", R"({"target": "popup", "operation": "UI_LosePopupStub.NextLevel"})", "operation",
                   "no component class named UI_LosePopupStub"},
        BadBinding{"noClass", R"({"target": "popup", "operation": "NextLevel"})", "operation",
                   "an operation is written \"Class.Operation\""},
        BadBinding{"targetWithoutTheClass", R"({"target": "popup", "operation": "MenuStub.NextLevel"})", "target",
                   "the target \"Popup\" has no Tests.MenuStub"},
        BadBinding{"noTarget", R"({"operation": "UI_WinPopupStub.NextLevel"})", "target", "needs a \"target\""}),
    [](const ::testing::TestParamInfo<BadBinding>& i) { return std::string(i.param.label); });
