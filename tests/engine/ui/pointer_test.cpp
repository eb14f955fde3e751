// Hit-testing follows the drawing order (sorting order, then hierarchy), skips what is not drawn
// or does not catch the pointer; buttons press and click through the pointer entry points.
#include <gtest/gtest.h>

#include "engine/input/input_module.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/virtual_joystick.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Button;
using engine::Graphic;
using engine::Vec2;
using testing_support::UiTest;

namespace {

// Two surfaces over the same middle of the screen: a button on the lower one, a cover image on
// the upper one. The HUD's corner label lies over nothing.
constexpr const char* kStack = R"([
  {"name": "Lower", "components": [{"type": "Canvas", "fields": {"sortingOrder": 1}}], "children": [
    {"name": "Ok", "components": [{"type": "RectTransform", "fields": {"size": [400, 200]}},
                                  {"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "OkLabel", "components": [
       {"type": "RectTransform", "fields": {"size": [200, 80]}}, {"type": "Text", "fields": {"text": "OK"}}]}]},
    {"name": "Corner", "components": [{"type": "RectTransform",
       "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [100, 100]}}, {"type": "Image"}]}]},
  {"name": "Upper", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
    {"name": "Cover", "components": [{"type": "RectTransform", "fields": {"size": [300, 300]}}, {"type": "Image"}]}]}
])";

const Vec2 kMiddle{540, 960};
const Vec2 kOkButNotCover{720, 960};  // inside the 400-wide button, outside the 300-wide cover
const Vec2 kNothing{540, 300};

}  // namespace

TEST_F(UiTest, TheTopmostCatchingGraphicTakesThePointer) {
  ASSERT_NE(LoadObjects(kStack), nullptr);
  auto hit = [&](Vec2 p) -> std::string {
    Graphic* g = Ui().HitTest(p);
    return g ? g->sceneObject().Name() : "none";
  };
  EXPECT_EQ(hit(kMiddle), "Cover") << "the higher sorting order is on top";
  EXPECT_EQ(hit(kOkButNotCover), "Ok");
  EXPECT_EQ(hit(kNothing), "none");

  Get<engine::Canvas>("Upper").SetSortingOrder(0);
  EXPECT_EQ(hit(kMiddle), "OkLabel") << "the label, a child of the button, is drawn over it";
  Get<engine::Canvas>("Upper").SetSortingOrder(5);

  // What is not drawn or does not catch the pointer lets it through, one cause at a time.
  auto& cover = Get<engine::Image>("Cover");
  cover.raycastTarget = false;
  EXPECT_EQ(hit(kMiddle), "OkLabel");
  cover.raycastTarget = true;
  cover.SetEnabled(false);
  EXPECT_EQ(hit(kMiddle), "OkLabel");
  cover.SetEnabled(true);
  Object("Cover").SetActive(false);
  EXPECT_EQ(hit(kMiddle), "OkLabel");
  Object("Cover").SetActive(true);
  Get<engine::Canvas>("Upper").SetEnabled(false);
  EXPECT_EQ(hit(kMiddle), "OkLabel");
  Get<engine::Canvas>("Upper").SetEnabled(true);
  EXPECT_EQ(hit(kMiddle), "Cover");

  // An element scaled to nothing (a closed popup's punch) catches nothing.
  Object("Cover").transform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(hit(kMiddle), "OkLabel");
}

TEST_F(UiTest, PointerOverInterfaceIsTrueOverAButtonAndFalseOverTheView) {
  ASSERT_NE(LoadObjects(kStack), nullptr);
  EXPECT_FALSE(Ui().IsPointerOverUi()) << "no pointer event yet";
  Ui().PointerMove(kOkButNotCover);
  EXPECT_TRUE(Ui().IsPointerOverUi());
  Ui().PointerMove(kNothing);
  EXPECT_FALSE(Ui().IsPointerOverUi());
  // A press over the 3D view is not the interface's.
  EXPECT_FALSE(Ui().PointerDown(kNothing));
  Ui().PointerUp(kNothing);
  // The answer follows the scene: a surface going away uncovers the view.
  Ui().PointerMove(kOkButNotCover);
  Object("Lower").SetActive(false);
  EXPECT_FALSE(Ui().IsPointerOverUi());
}

TEST_F(UiTest, AButtonClicksWhenReleasedOverItAndShowsThePressedLook) {
  ASSERT_NE(LoadObjects(kStack), nullptr);
  auto& ok = Get<Button>("Ok");
  auto& face = Get<engine::Image>("Ok");
  int clicks = 0;
  ok.AddListener([&] { ++clicks; });

  EXPECT_TRUE(Ui().PointerDown(kOkButNotCover));
  EXPECT_TRUE(ok.IsPressed());
  EXPECT_EQ(face.Tint(), ok.pressedTint);
  Ui().PointerUp(kOkButNotCover);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ok.IsPressed());
  EXPECT_EQ(face.Tint(), ok.normalTint);

  // Through its label, too.
  Get<engine::Canvas>("Upper").SetSortingOrder(0);
  Ui().PointerDown(kMiddle);
  Ui().PointerUp(kMiddle);
  EXPECT_EQ(clicks, 2);
  Get<engine::Canvas>("Upper").SetSortingOrder(5);

  // Dragged off before release: no click.
  Ui().PointerDown(kOkButNotCover);
  Ui().PointerUp(kNothing);
  EXPECT_EQ(clicks, 2);
  // Pressed elsewhere, released over it: no click either.
  Ui().PointerDown(kNothing);
  Ui().PointerUp(kOkButNotCover);
  EXPECT_EQ(clicks, 2);
  // Covered by a higher surface: the cover takes the press.
  Ui().PointerDown(kMiddle);
  EXPECT_FALSE(ok.IsPressed());
  Ui().PointerUp(kMiddle);
  EXPECT_EQ(clicks, 2);
  // Hidden between press and release: no click.
  Ui().PointerDown(kOkButNotCover);
  Object("Ok").SetActive(false);
  EXPECT_FALSE(ok.IsPressed());
  Ui().PointerUp(kOkButNotCover);
  Object("Ok").SetActive(true);
  EXPECT_EQ(clicks, 2);

  // Not interactable: shows the disabled look, still blocks, never presses or clicks.
  ok.SetInteractable(false);
  EXPECT_EQ(face.Tint(), ok.disabledTint);
  EXPECT_TRUE(Ui().PointerDown(kOkButNotCover));
  EXPECT_FALSE(ok.IsPressed());
  Ui().PointerUp(kOkButNotCover);
  ok.Click();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ATapFromTheInputModuleClicksTheButtonUnderIt) {
  auto* input = engine->AddModule<engine::InputModule>();  // before the canvas, as the game adds it
  ASSERT_NE(LoadObjects(kStack), nullptr);
  int clicks = 0;
  Get<Button>("Ok").AddListener([&] { ++clicks; });
  std::vector<engine::InputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::InputScript::Parse(R"({"frame": 1, "touch": 0, "phase": "began", "x": 720, "y": 960}
{"frame": 2, "touch": 0, "phase": "ended"})",
                                         "tap", events, error))
      << error;
  input->AddScript(events);
  StepFrames(1);
  EXPECT_TRUE(Get<Button>("Ok").IsPressed());
  EXPECT_TRUE(Ui().IsPointerOverUi());
  EXPECT_EQ(clicks, 0);
  StepFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Get<Button>("Ok").IsPressed());
}

// A touch or click that begins on a button is the button's: the touch joystick stays put, while
// one beginning on a plain image or on nothing takes the joystick.
TEST_F(UiTest, TheTouchJoystickDoesNotStartOnAButton) {
  auto* input = engine->AddModule<engine::InputModule>();
  ASSERT_NE(LoadObjects(kStack), nullptr);
  auto* joystick = engine->CreateObject("TouchControls")->AddComponent<engine::VirtualJoystick>();
  const struct {
    const char* press;
    bool held;
  } cases[] = {
      {R"("touch": 0, "phase": "began", "x": 720, "y": 960)", false},  // the Ok button
      {R"("touch": 0, "phase": "began", "x": 540, "y": 960)", true},   // the cover image, no button
      {R"("touch": 0, "phase": "began", "x": 540, "y": 300)", true},   // nothing
      {R"("mouse": 0, "down": true, "x": 720, "y": 960)", false},      // the mouse on the button
  };
  for (const auto& c : cases) {
    const uint64_t next = engine->Timing().frameCount + 1;
    const bool mouse = std::string(c.press).find("mouse") != std::string::npos;
    std::string script = "{\"frame\": " + std::to_string(next) + ", " + c.press + "}\n{\"frame\": " +
                         std::to_string(next + 1) + ", " +
                         (mouse ? R"("mouse": 0, "down": false})" : R"("touch": 0, "phase": "ended"})");
    std::vector<engine::InputEvent> events;
    std::string error;
    ASSERT_TRUE(engine::InputScript::Parse(script, "press", events, error)) << error;
    input->AddScript(events);
    StepFrames(1);
    EXPECT_EQ(joystick->IsHeld(), c.held) << c.press;
    StepFrames(1);
    EXPECT_FALSE(joystick->IsHeld());
  }
}
