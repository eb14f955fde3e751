// The debug options panel's game-mode switch, pressed on the real panel of the start-up scene.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_module.hpp"
#include "framework/data/debug_options_panel.hpp"
#include "game/dogs/simple_leash.hpp"
#include "tests/game/game_world_fixture.hpp"

using game_world::GameWorldTest;

namespace {

// Presses the game-mode button with pointer events at its place on the screen, then compares the
// setting, the label beside it and the leash of a dog that is already chained. Part finds pieces
// of the panel by name and Press clicks them, so the panel has to be open before Press is used.
class GameModeOptionTest : public GameWorldTest {
 protected:
  engine::SceneObject& Part(const std::string& name) {
    auto* panel = engine->FindObjectOfType<Tessel::DebugOptionsPanel>();
    engine::SceneObject* o = panel ? testing_support::FindBelow(panel->sceneObject(), name) : nullptr;
    EXPECT_NE(o, nullptr) << name;
    // A reference has to be returned even when the part is not found, so the failure is recorded
    // above and an empty object takes its place.
    return o ? *o : *engine->CreateObject("missing");
  }
  void Press(const std::string& name) {
    engine::Vec2 at = Part(name).GetComponent<engine::RectTransform>()->ScreenRect().Center();
    auto& ui = engine::UiModule::Get();
    EXPECT_TRUE(ui.PointerDown(at)) << name;
    ui.PointerUp(at);
  }
};

TEST_F(GameModeOptionTest, ThePanelSwitchesBetweenLeashAndBreadcrumbs) {
  SpawnWalker();
  Dog* dog = SpawnDog({0, 0, -2});
  StepFrames(1);
  Chain(dog);
  engine->FindObjectOfType<Tessel::DebugOptionsPanel>()->Open();
  StepFrames(1);
  EXPECT_EQ(Part("GameModeValue").GetComponent<engine::Text>()->GetText(), "Leash");

  Press("GameModeButton");
  EXPECT_EQ(settings->gameMode, GameSettings::GameMode::Breadcrumbs);
  EXPECT_EQ(Part("GameModeValue").GetComponent<engine::Text>()->GetText(), "Breadcrumbs");
  // The argument true includes inactive objects in the search; without it the leash could not be
  // found once it is switched off.
  EXPECT_FALSE(dog->sceneObject().GetComponentInChildren<SimpleLeash>(true)->sceneObject().ActiveSelf());

  // With two modes, a second press leads back to the first, and the chained dog's leash must
  // reappear without the dog joining again.
  Press("GameModeButton");
  EXPECT_EQ(settings->gameMode, GameSettings::GameMode::Leash);
  EXPECT_EQ(Part("GameModeValue").GetComponent<engine::Text>()->GetText(), "Leash");
  EXPECT_TRUE(dog->sceneObject().GetComponentInChildren<SimpleLeash>(true)->sceneObject().ActiveSelf());
}

}  // namespace
