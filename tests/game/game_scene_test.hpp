#pragma once
// Boots the real start-up scene, which brings in the real game scene (camera rig, user interface
// with its panels), on a headless screen of a chosen size.
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/input/input_module.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/rules/game_system.hpp"
#include "game/screens/ui_main_menu.hpp"
#include "tests/support/engine_fixture.hpp"

namespace testing_support {

class GameSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetUpScene();
  }
  // Boots the start-up scene on the current engine (again after a test replaced the engine).
  void SetUpScene() {
    renderer = engine->AddModule<engine::Renderer>();
    renderer->SetScreenSize(screenWidth, screenHeight);
    BeforeStartup();
    ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
    StepFrames(2);
    game = Tessel::ServiceLocator::GetSystem<GameSystem>();
    ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
    loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>();
    progression = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(game->MainCamera(), nullptr);
  }

  // Modules the start-up scene must find (an audio module, say) are added here.
  virtual void BeforeStartup() {}

  engine::Camera& MainCamera() const { return *game->MainCamera(); }

  // The button below `panel` whose object has this name.
  static engine::Button* FindButton(const engine::Component& panel, const std::string& name) {
    for (engine::Button* b : panel.sceneObject().GetComponentsInChildren<engine::Button>(true))
      if (b->sceneObject().Name() == name) return b;
    return nullptr;
  }

  // Plays `level` from the start menu's button, in frames of 0.1 s, until its goal popup is up.
  void StartLevelFromTheMenu(int level) {
    frameTime = 0.1f;
    progression->SetCurrentLevel(level);
    ui->Open<UI_MainMenu>();
    StepFrames(2);
    FindButton(*ui->Get<UI_MainMenu>(), "StartButton")->Click();
    StepFrames(60);
  }

  // Presses and releases a key over the next two frames (the press is seen in the first).
  void TapKey(engine::Key key) {
    auto* input = engine->GetOrAddModule<engine::InputModule>();
    engine::InputEvent press;
    press.key = key;
    press.frame = engine::Time::FrameCount() + 1;
    engine::InputEvent release = press;
    release.down = false;
    release.frame = *press.frame + 1;
    input->AddScript({press, release});
  }

  int screenWidth = 1080;
  int screenHeight = 1920;
  engine::Renderer* renderer = nullptr;
  GameSystem* game = nullptr;
  Tessel::UISystem* ui = nullptr;
  Tessel::LevelLoaderSystemBase* loader = nullptr;
  Tessel::LinearProgressionSystem* progression = nullptr;
};

}  // namespace testing_support
