// The player's settings in the real start-up scene: stored in the real preferences file of the
// test's data folder, read again by a fresh engine, applied at once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/content.hpp"
#include "engine/input/haptics.hpp"
#include "engine/input/input_module.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/image.hpp"
#include "game/settings/user_settings.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

// Changes settings through UserSettings and checks the effect in the stored preferences, in the
// running engine and in a second engine started on the same data folder. Restart is what proves
// storage: it destroys the engine, has Preferences read again and builds the scene anew, so a
// choice that survives came from the file. Anything fetched from the engine before a restart, such
// as the settings object or the input module, has to be fetched again after it.
class UserSettingsTest : public testing_support::GameSceneTest {
 protected:
  // A new engine on the same data folder, as after quitting and starting the game again.
  void Restart() {
    // Destroyed first because make_unique builds the new engine before the assignment drops the
    // old one, and the two would exist side by side.
    engine.reset();
    // Without this the values could still come from memory, and a restart would prove nothing
    // about the file.
    engine::Preferences::Reload();
    engine = std::make_unique<engine::Engine>(Options());
    GameSceneTest::SetUpScene();
  }
};

TEST_F(UserSettingsTest, DefaultsAreSoundMusicAndVibrationOnTheRestOff) {
  UserSettings* s = UserSettings::Get();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->SoundEffects());
  EXPECT_TRUE(s->Music());
  EXPECT_TRUE(s->Vibration());
  EXPECT_FALSE(s->ColorBlindPalette());
  EXPECT_FALSE(s->LargeText());
  EXPECT_FALSE(s->ReducedMotion());
  EXPECT_FALSE(engine::Preferences::HasKey("Music")) << "nothing is written until the player chooses";
}

TEST_F(UserSettingsTest, EveryChoiceIsStoredUnderItsKeyAndSurvivesARestart) {
  // The keys are spelled out because saved files depend on them: after a rename, a choice stored
  // under the old key would no longer be found.
  const std::vector<std::pair<UserSetting, const char*>> keys = {
      {UserSetting::SoundEffects, "SoundEffects"}, {UserSetting::Music, "Music"},
      {UserSetting::Vibration, "Vibration"},       {UserSetting::ColorBlindPalette, "ColorBlindPalette"},
      {UserSetting::LargeText, "LargeText"},       {UserSetting::ReducedMotion, "ReducedMotion"}};
  for (auto [setting, key] : keys) {
    UserSettings::Get()->Toggle(setting);
    // Toggle starts from the default, so Music, on by default, is stored as 0 and LargeText, off
    // by default, as 1. The fallback -1 shows up a key that was never written.
    EXPECT_EQ(engine::Preferences::GetInt(key, -1), UserSettings::DefaultOf(setting) ? 0 : 1) << key;
  }
  Restart();
  UserSettings* s = UserSettings::Get();
  ASSERT_NE(s, nullptr);
  for (auto [setting, key] : keys) {
    EXPECT_EQ(s->Value(setting), !UserSettings::DefaultOf(setting)) << key;
    EXPECT_EQ(UserSettings::IsOn(setting), !UserSettings::DefaultOf(setting)) << key;
  }
}

TEST_F(UserSettingsTest, SubscribersHearEachChangeWithItsNewValue) {
  std::vector<std::pair<UserSetting, bool>> heard;
  engine::SceneObject* listener = MakeObject("Listener");
  // Both calls below change a default, Music from on and LargeText from off, so each must be heard
  // once and in order.
  UserSettings::Get()->OnChanged.Add(listener, [&](UserSetting s, bool on) { heard.push_back({s, on}); });
  UserSettings::Get()->SetMusic(false);
  UserSettings::Get()->SetLargeText(true);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(UserSetting::Music, false));
  EXPECT_EQ(heard[1], std::make_pair(UserSetting::LargeText, true));
}

TEST_F(UserSettingsTest, VibrationOffSilencesTheEngineHapticsAtOnceAndAfterARestart) {
  auto* input = engine->GetOrAddModule<engine::InputModule>();
  engine::Haptics::LightImpact();
  EXPECT_EQ(input->HapticRequests().size(), 1u);
  UserSettings::Get()->SetVibration(false);
  engine::Haptics::HeavyImpact();
  EXPECT_EQ(input->HapticRequests().size(), 1u) << "no vibration while it is switched off";
  Restart();
  engine::Haptics::HeavyImpact();
  // The fresh engine's input module starts with no requests, so an empty list means that the
  // stored choice silenced this impact.
  EXPECT_TRUE(engine->GetOrAddModule<engine::InputModule>()->HapticRequests().empty());
  UserSettings::Get()->SetVibration(true);
  engine::Haptics::HeavyImpact();
  EXPECT_EQ(engine->GetOrAddModule<engine::InputModule>()->HapticRequests().size(), 1u);
}

TEST_F(UserSettingsTest, TheColourBlindPaletteRecoloursWhatIsOnScreenAtOnceAndBack) {
  const engine::Palette& palette = engine->Content().Palette();
  auto* badge = engine::SceneObject::Find("UiRoot")->transform().Find("WinPopup/Card/Badge/BadgeFill");
  ASSERT_NE(badge, nullptr);
  auto* badgeImage = badge->sceneObject().GetComponent<engine::Image>();
  engine::SceneObject* dog = engine->Instantiate(*engine->Content().LoadTemplate("Dogs/Corgi"));
  ASSERT_NE(dog, nullptr);
  engine::MeshRenderer* mark = nullptr;
  for (auto* r : dog->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->sceneObject().Name() == "Body" && r->sceneObject().Parent()->Name() == "Pin") mark = r;
  ASSERT_NE(mark, nullptr) << "the link mark's body";
  EXPECT_EQ(badgeImage->color, *palette.FindIn("", "uiGood"));
  EXPECT_EQ(mark->material.color, *palette.FindIn("", "linkMark"));

  UserSettings::Get()->SetColorBlindPalette(true);
  EXPECT_EQ(palette.ActiveSet(), UserSettings::kColourBlindSet);
  EXPECT_EQ(badgeImage->color, *palette.FindIn(UserSettings::kColourBlindSet, "uiGood"));
  // Backs up the check above: if both sets held the same colour, that one would pass without any
  // recolouring.
  EXPECT_NE(badgeImage->color, *palette.FindIn("", "uiGood"));
  EXPECT_EQ(mark->material.color, *palette.FindIn(UserSettings::kColourBlindSet, "linkMark"));

  UserSettings::Get()->SetColorBlindPalette(false);
  EXPECT_EQ(badgeImage->color, *palette.FindIn("", "uiGood"));
  EXPECT_EQ(mark->material.color, *palette.FindIn("", "linkMark"));
}

TEST_F(UserSettingsTest, TheColourBlindPaletteIsInUseFromTheStartAfterARestart) {
  UserSettings::Get()->SetColorBlindPalette(true);
  Restart();
  EXPECT_EQ(engine->Content().Palette().ActiveSet(), UserSettings::kColourBlindSet);
  // The scene was built after the choice was stored and nothing switches the palette here, so the
  // badge has to start out in the set's colour.
  auto* badge = engine::SceneObject::Find("UiRoot")->transform().Find("LoosePopup/Card/Badge/BadgeFill");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->sceneObject().GetComponent<engine::Image>()->color,
            *engine->Content().Palette().FindIn(UserSettings::kColourBlindSet, "uiBad"));
}

}  // namespace
