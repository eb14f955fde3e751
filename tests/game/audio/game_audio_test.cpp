// The game's sound through the real start-up and game scenes and the shipped recipes: the tune
// of each screen, the duck under popups, the pause of the world's sounds, the player's choices.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_module.hpp"
#include "engine/audio/sound_recipe.hpp"
#include "engine/audio/synth.hpp"
#include "engine/platform/files.hpp"
#include "framework/core/messenger_system.hpp"
#include "game/audio/game_audio.hpp"
#include "game/rules/game_events.hpp"
#include "game/screens/ui_exit_confirmation.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_main_menu.hpp"
#include "game/screens/ui_meta.hpp"
#include "game/settings/user_settings.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

using engine::SoundGroup;

class GameAudioTest : public testing_support::GameSceneTest {
 protected:
  // Adds an audio module that opens no device and keeps what it mixes, so the tests can measure
  // the output as numbers.
  void BeforeStartup() override {
    audio = engine->AddModule<engine::AudioModule>(engine::AudioOptions{.openDevice = false, .capture = true});
  }
  void SetUp() override {
    GameSceneTest::SetUp();
    gameAudio = Tessel::ServiceLocator::GetSystem<GameAudio>();
    ASSERT_NE(gameAudio, nullptr);
  }
  // Gives the buffer's address for comparison with the mixer's current music, so it relies on the
  // module returning the same buffer each time for one recipe.
  const engine::SoundBuffer* Tune(const engine::Ref<engine::SoundRecipe>& recipe) { return audio->Sound(recipe.Get()).get(); }
  engine::Mixer& Mixer() { return audio->GetMixer(); }
  // Loudest sample captured over the last `frames` frames.
  int Loudest(int frames) {
    const auto& s = audio->Captured();
    // Frames times seconds per frame times samples per second, with any fraction cut off.
    const size_t n = static_cast<size_t>(frames * frameTime * engine::kAudioSampleRate);
    int peak = 0;
    // The sizes are unsigned, so subtracting first would wrap when less was captured than asked
    // for. With 100 samples and n = 300 the scan starts at 0 and takes them all; with none it
    // returns 0.
    for (size_t i = s.size() > n ? s.size() - n : 0; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
  }

  engine::AudioModule* audio = nullptr;
  GameAudio* gameAudio = nullptr;
};

TEST_F(GameAudioTest, TheMenuAndTheYardPlayTheirTuneALevelItsOwnAndPopupsDuckIt) {
  EXPECT_TRUE(log->Contains("Audio: 14 sounds ready"));
  ui->Open<UI_MainMenu>();
  StepFrames(3);
  EXPECT_EQ(Mixer().CurrentMusic(), Tune(gameAudio->yardMusic));
  EXPECT_FALSE(Mixer().MusicDucked()) << "the start menu is a screen of its own, not a popup";

  loader->Load(0);
  ui->Close();
  // Waits up to 600 frames but stops as soon as the popup is open; the assertion after it turns a
  // timeout into a failure.
  for (int i = 0; i < 600 && !ui->IsPanelOpened<UI_GoalPopup>(); ++i) StepFrames(1);
  ASSERT_TRUE(ui->IsPanelOpened<UI_GoalPopup>());
  StepFrames(2);  // the panel system reports it open a frame later
  EXPECT_EQ(Mixer().CurrentMusic(), Tune(gameAudio->courseMusic));
  EXPECT_TRUE(Mixer().MusicDucked()) << "under the goal popup";
  EXPECT_TRUE(audio->GamePaused()) << "the level stands paused behind it";
  // No input is given here: the popup has to close by itself, after which both the duck and the
  // pause must be lifted.
  for (int i = 0; i < 600 && ui->IsPanelOpened<UI_GoalPopup>(); ++i) StepFrames(1);
  StepFrames(2);
  EXPECT_FALSE(Mixer().MusicDucked());
  EXPECT_FALSE(audio->GamePaused());

  // The yard: its tune, and its toys and dogs are heard although the level behind is paused.
  ui->Open<UI_ExitConfirmation>();
  // The popup must bring back both the duck and the pause, so that the checks on the yard below
  // start from a changed state.
  StepFrames(2);
  EXPECT_TRUE(Mixer().MusicDucked());
  EXPECT_TRUE(audio->GamePaused());
  ui->Close();
  progression->SetCurrentLevel(1);  // at level 0 the yard screen starts the level at once
  ui->Open<UI_Meta>();
  StepFrames(3);
  EXPECT_EQ(Mixer().CurrentMusic(), Tune(gameAudio->yardMusic));
  EXPECT_FALSE(audio->GamePaused());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(GameAudioTest, ThePlayersChoicesMuteEffectsAndMusicAtOnceAndAWorldSoundHoldsInAPause) {
  UserSettings* settings = UserSettings::Get();
  ASSERT_NE(settings, nullptr);
  ui->Open<UI_MainMenu>();
  StepFrames(60);
  EXPECT_GT(Loudest(10), 1000) << "the menu's tune";
  settings->SetMusic(false);
  EXPECT_TRUE(Mixer().GroupMuted(SoundGroup::Music));
  EXPECT_FALSE(Mixer().GroupMuted(SoundGroup::Effects));
  ui->Close();
  auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  // Ten frames pass but just the last five are measured, which leaves out sound captured before
  // the music was off and the menu closed.
  StepFrames(10);
  EXPECT_EQ(Loudest(5), 0) << "nothing plays: the music is off, no effect sounds";
  messenger->Send(CookiePickEvent{});
  StepFrames(2);
  EXPECT_GT(Loudest(2), 3000) << "the cookie's blip";

  // The pause is given two frames to reach the audio before the bark is asked for. The same bark
  // must then sound after the pause without a second event.
  game->SetIsPaused(true);
  StepFrames(2);
  messenger->Send(DogAddedEvent{});
  StepFrames(10);
  EXPECT_EQ(Loudest(8), 0) << "the bark holds while the game is paused";
  game->SetIsPaused(false);
  StepFrames(3);
  EXPECT_GT(Loudest(2), 3000) << "and is heard when it goes on";

  settings->SetSoundEffects(false);
  EXPECT_TRUE(Mixer().GroupMuted(SoundGroup::Effects));
  StepFrames(30);
  messenger->Send(CookiePickEvent{});
  StepFrames(5);
  EXPECT_EQ(Loudest(5), 0) << "effects off";
  settings->SetSoundEffects(true);
  settings->SetMusic(true);
  EXPECT_FALSE(Mixer().GroupMuted(SoundGroup::Effects) || Mixer().GroupMuted(SoundGroup::Music));
}

// Every recipe shipped renders, stays below full scale, and a sound that does not loop ends in
// silence, so nothing clicks at its end.
TEST(ShippedSounds, EveryRecipeRendersBelowFullScaleAndEndsInSilence) {
  // Declared before the engine, so it also catches what the engine logs while it is made and taken
  // down.
  engine::LogCapture quiet;
  engine::Engine e;
  const std::string folder = engine::Files::Join(e.Content().Root(), "Audio");
  int count = 0;
  for (const std::string& entry : engine::Files::List(folder)) {
    // The length test comes first because size() - 5 would wrap on a shorter name. It also skips a
    // bare \".json\"; \"abc.json\" has 8 characters and gives the asset Audio/abc.
    if (entry.size() < 6 || entry.substr(entry.size() - 5) != ".json") continue;
    SCOPED_TRACE(entry);
    auto* recipe = e.Content().LoadAsset<engine::SoundRecipe>("Audio/" + entry.substr(0, entry.size() - 5));
    ASSERT_NE(recipe, nullptr);
    std::string problem;
    auto sound = engine::RenderSound(*recipe, &problem);
    ASSERT_NE(sound, nullptr) << problem;
    EXPECT_EQ(engine::SoundLength(*recipe), sound->samples.size()) << "a silent sound is as long";
    EXPECT_LT(sound->peak, 0.9f);
    EXPECT_GT(sound->peak, 0.1f) << "audible";
    // A looping sound is exempt, as its last sample is followed by its first and need not be near
    // zero.
    if (!sound->loop) {
      EXPECT_LT(std::fabs(sound->samples.back()), 1e-3f);
    }
    ++count;
  }
  // Without a fixed count an empty folder would pass, since the loop would check nothing. A recipe
  // added or removed changes this number and the one in the log line of the first test.
  EXPECT_EQ(count, 14);
  EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0);
}

}  // namespace
