// The settings screen in the real game scene: reached by the gear buttons of the start menu and
// the yard, its rows flip the player's choices at once, and the keyboard alone reaches and
// presses every button (Tab, arrows, Return) and leaves with Escape.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/preferences.hpp"
#include "engine/tween/tween_module.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_settings.hpp"
#include "game/screens/level_end.hpp"
#include "game/screens/ui_exit_confirmation.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_hud.hpp"
#include "game/screens/ui_main_menu.hpp"
#include "game/screens/ui_meta.hpp"
#include "game/screens/ui_settings.hpp"
#include "game/settings/user_settings.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

// Works the settings screen as a player would, by taps sent through the canvas and by keys, and
// compares three things: the stored choice, what the row shows and where the focus is. The helpers
// turn a setting into its row button and a button into a tap at its centre, so the screen has to
// be open before a row is asked for. The last tests go beyond the screen itself, to the focus
// ring, to Escape during a walk and to the effect of reduced motion on a level's opening and on
// tweens.
class SettingsScreenTest : public testing_support::GameSceneTest {
 protected:
  // A tap with the pointer in the middle of the button, through the canvas' hit-testing.
  void Tap(engine::Button* button) {
    // These checks end only the helper. After a failure no tap is sent and the calling test goes
    // on.
    ASSERT_NE(button, nullptr);
    auto placement = engine::UiLayout::PlacementOf(button->sceneObject());
    ASSERT_TRUE(placement);
    const engine::Vec2 p = placement->ScreenRect().Center();
    auto& canvas = engine::UiModule::Get();
    // Down and up at the same point make one complete press. Going through the canvas also means
    // that a button covered by another would not get it, unlike a direct Click.
    canvas.PointerDown(p);
    canvas.PointerUp(p);
  }
  engine::Button* Row(UserSetting s) {
    // Indexed by the setting's numeric value, so the order must match the enum: value 3 picks
    // ColorBlindPaletteRow. A new setting needs its row name at the same position, or the lookup
    // reads the wrong row or runs past the end.
    static const char* names[] = {"SoundEffectsRow", "MusicRow", "VibrationRow", "ColorBlindPaletteRow", "LargeTextRow",
                                  "ReducedMotionRow"};
    return FindButton(*ui->Get<UI_Settings>(), names[static_cast<int>(s)]);
  }
  engine::Button* Focused() { return engine::UiModule::Get().Focus().Focused(); }
};

TEST_F(SettingsScreenTest, TheMenusGearOpensItARowTapFlipsTheChoiceAndDoneGoesBack) {
  auto* menu = ui->Open<UI_MainMenu>();
  StepFrames(2);
  Tap(FindButton(*menu, "SettingsButton"));
  StepFrames(2);
  auto* settings = ui->Get<UI_Settings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->ShowsOn(UserSetting::Music));

  // No frame is stepped between the tap and the checks, so the choice, its stored value and the
  // switch all have to change within the press.
  Tap(Row(UserSetting::Music));
  EXPECT_FALSE(UserSettings::Get()->Music());
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(engine::Preferences::GetInt("Music", -1), 0);
  EXPECT_FALSE(settings->ShowsOn(UserSetting::Music)) << "the switch shows Off at once";
  Tap(Row(UserSetting::LargeText));
  EXPECT_TRUE(settings->ShowsOn(UserSetting::LargeText));
  // The authored fontSize stays as it was and only the drawn size grows, so comparing the two
  // shows the enlargement.
  const auto* label = Row(UserSetting::Music)->GetComponentInChildren<engine::Text>();
  EXPECT_GT(label->DrawnFontSize(), label->fontSize) << "larger text at once, on this very screen";

  Tap(FindButton(*settings, "DoneButton"));
  StepFrames(2);
  EXPECT_FALSE(ui->IsPanelOpened<UI_Settings>());
  EXPECT_TRUE(ui->IsPanelOpened<UI_MainMenu>()) << "back where it was opened";
}

TEST_F(SettingsScreenTest, TheYardsGearOpensItOverTheYardAndEscapeCloses) {
  progression->SetCurrentLevel(2);
  auto* yard = ui->Open<UI_Meta>();
  StepFrames(2);
  ASSERT_TRUE(yard->IsVisible());
  Tap(FindButton(*yard, "SettingsButton"));
  StepFrames(2);
  ASSERT_TRUE(ui->IsPanelOpened<UI_Settings>());
  // Escape must close the top panel only, leaving the yard beneath it open.
  TapKey(engine::Key::Escape);
  StepFrames(3);
  EXPECT_FALSE(ui->IsPanelOpened<UI_Settings>());
  EXPECT_TRUE(ui->IsPanelOpened<UI_Meta>());
}

TEST_F(SettingsScreenTest, TheKeyboardAloneReachesAndPressesEveryButton) {
  ui->Open<UI_MainMenu>();
  StepFrames(2);
  UI_Settings::Show();
  StepFrames(2);
  auto* settings = ui->Get<UI_Settings>();
  ASSERT_NE(settings, nullptr);
  const auto buttons = settings->sceneObject().GetComponentsInChildren<engine::Button>();
  ASSERT_EQ(buttons.size(), 7u) << "six rows and Done";

  // Tab goes round every button of the screen, and only those: the menu beneath is out of reach.
  std::set<engine::Button*> reached;
  // As many Tabs as buttons: the set can equal all seven only if no button is visited twice and
  // none outside the screen is reached.
  for (size_t i = 0; i < buttons.size(); ++i) {
    TapKey(engine::Key::Tab);
    StepFrames(2);
    ASSERT_NE(Focused(), nullptr);
    EXPECT_TRUE(engine::UiModule::Get().Focus().RingShown());
    reached.insert(Focused());
  }
  EXPECT_EQ(reached, std::set<engine::Button*>(buttons.begin(), buttons.end()));
  // The eighth Tab wraps round, which also puts the focus on the first row, where the loop below
  // has to begin.
  TapKey(engine::Key::Tab);
  StepFrames(2);
  EXPECT_EQ(Focused(), Row(UserSetting::SoundEffects)) << "round again to the first, at the top";

  // The arrows go down the rows; Return presses the focused one.
  for (int i = 0; i < UserSettings::kCount; ++i) {
    const auto setting = static_cast<UserSetting>(i);
    EXPECT_EQ(Focused(), Row(setting));
    // The value is compared with the one before the press because the settings need not start out
    // alike.
    const bool before = UserSettings::Get()->Value(setting);
    TapKey(engine::Key::Return);
    StepFrames(2);
    EXPECT_NE(UserSettings::Get()->Value(setting), before) << UserSettings::KeyOf(setting);
    // Moves on to the next row. After the sixth row the same key lands on Done.
    TapKey(engine::Key::DownArrow);
    StepFrames(2);
  }
  EXPECT_EQ(Focused(), FindButton(*settings, "DoneButton"));
  TapKey(engine::Key::Return);
  StepFrames(3);
  EXPECT_FALSE(ui->IsPanelOpened<UI_Settings>());

  // Back on the menu the focus starts again from its first button.
  TapKey(engine::Key::Tab);
  StepFrames(2);
  EXPECT_EQ(Focused(), FindButton(*ui->Get<UI_MainMenu>(), "StartButton"));
  // Arrows move by position on the menu too, here from the start button to the gear.
  TapKey(engine::Key::RightArrow);
  StepFrames(2);
  EXPECT_EQ(Focused(), FindButton(*ui->Get<UI_MainMenu>(), "SettingsButton"));
}

TEST_F(SettingsScreenTest, APointerPressHidesTheFocusRing) {
  ui->Open<UI_MainMenu>();
  StepFrames(2);
  TapKey(engine::Key::Tab);
  StepFrames(2);
  ASSERT_TRUE(engine::UiModule::Get().Focus().RingShown());
  // Counted while the ring is drawn, as the reference for the list built after the press.
  const size_t withRing = engine::UiModule::Get().BuildDrawList().quads.size();
  engine::UiModule::Get().PointerDown({5, 5});
  engine::UiModule::Get().PointerUp({5, 5});
  EXPECT_FALSE(engine::UiModule::Get().Focus().RingShown());
  // The ring accounts for exactly two quads, so the comparison holds only if nothing else on the
  // menu changes between the two lists.
  EXPECT_EQ(engine::UiModule::Get().BuildDrawList().quads.size(), withRing - 2) << "the ring's two bands are gone";
}

TEST_F(SettingsScreenTest, EscapeAsksToLeaveTheWalkAndEscapeAgainStays) {
  StartLevelFromTheMenu(2);
  while (ui->OpenPanelCount() > 0) ui->Close();  // the goal popup
  // Play has to be running here, so that the pause seen below comes from the question and not from
  // the goal popup.
  game->SetIsPaused(false);
  StepFrames(2);
  TapKey(engine::Key::Escape);
  StepFrames(3);
  ASSERT_TRUE(ui->IsPanelOpened<UI_ExitConfirmation>());
  EXPECT_TRUE(game->IsPaused());
  // This press has to be used up by closing the question. If it also reached the walk, the panel
  // would open again at once.
  TapKey(engine::Key::Escape);
  StepFrames(3);
  EXPECT_FALSE(ui->IsPanelOpened<UI_ExitConfirmation>()) << "the same key does not ask again";
  EXPECT_FALSE(game->IsPaused());
}

TEST_F(SettingsScreenTest, ReducedMotionShortensTheOpeningScrollAndStillsThePunches) {
  // Set before the level loads, so that the opening scroll starts with the shorter time.
  UserSettings::Get()->SetReducedMotion(true);
  frameTime = 0.1f;
  progression->SetCurrentLevel(2);
  level_end::LoadCurrentLevel();
  float seconds = 0;
  // The goal popup marks the end of the scroll, so the sum covers the load and the scroll
  // together. The 20 s limit, 200 frames of 0.1 s, keeps the loop from running for ever if the
  // popup does not come.
  while (!ui->IsPanelOpened<UI_GoalPopup>() && seconds < 20) {
    StepFrames(1);
    seconds += frameTime;
  }
  const float full = GameData::Settings()->startScrollTime;
  ASSERT_GT(full, 1);
  // With the scale at a quarter, a full scroll of 4 s would allow 4 x 0.25 + 1 = 2 s.
  EXPECT_LT(seconds, full * UserSettings::kReducedMotionScale + 1) << "the level's load (under a second) and a quarter of the scroll";

  engine::SceneObject* badge = MakeObject("Badge");
  engine::Tweens::PunchScale(badge->transform(), {0.5f, 0.5f, 0.5f}, 0.4f);
  // Two frames are 0.2 s, the middle of a 0.4 s punch, so an unchanged scale means the badge was
  // held still and not that the punch was already over.
  StepFrames(2);
  EXPECT_EQ(badge->transform().LocalScale(), (engine::Vec3{1, 1, 1}));
  UserSettings::Get()->SetReducedMotion(false);
  engine::Tweens::PunchScale(badge->transform(), {0.5f, 0.5f, 0.5f}, 0.4f);
  // One frame is 0.1 s into the punch, early enough to catch the scale away from 1.
  StepFrames(1);
  EXPECT_NE(badge->transform().LocalScale(), (engine::Vec3{1, 1, 1})) << "punches are back at once";
}

}  // namespace
