/*
 * Drives an audio module inside a real engine with no sound device, and reads what it mixed back
 * from its capture. Game code is imitated by a component that plays a recipe from its frame hook,
 * while the tests step frames and compare sample counts, the place of the first non-zero sample,
 * and the bytes of the written WAV. The fixture owns the recipe, so it outlives an engine that a
 * test replaces.
 */
#include "engine/audio/audio_module.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/sound_recipe.hpp"
#include "engine/audio/synth.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::AudioModule;

// Plays its recipe in the frame hook of one chosen frame, as game code does.
class PlayAtFrame : public engine::Component {
 public:
  // The recipe has to be set before the chosen frame comes, as the hook hands it on without a
  // check.
  const engine::SoundRecipe* recipe = nullptr;
  uint64_t frame = 0;
  engine::PlayOptions options;
  void OnFrame() override {
    // The test is for equality, so the sound starts once and not again in later frames.
    if (engine::Time::FrameCount() == frame) AudioModule::Current()->Play(recipe, options);
  }
};

void MakeBeep(engine::SoundRecipe& r) {
  engine::SynthLayer l;
  l.wave = engine::Waveform::Square;
  l.frequency = 600;
  l.hold = 0.3f;
  r.layers.push_back(l);
}

// Returns the size of the capture when nothing but zeros follows, so a result equal to the size
// means silence and a smaller one means a sound.
size_t FirstSound(const std::vector<int16_t>& s, size_t from = 0) {
  for (size_t i = from; i < s.size(); ++i)
    if (s[i] != 0) return i;
  return s.size();
}

class AudioModuleTest : public testing_support::EngineTest {
 protected:
  // The base makes the engine first, as the module is added to it.
  void SetUp() override {
    EngineTest::SetUp();
    audio = engine->AddModule<AudioModule>(engine::AudioOptions{.openDevice = false, .capture = true});
    MakeBeep(beep);
  }
  AudioModule* audio = nullptr;
  engine::SoundRecipe beep;
};

// At 44100 samples a second a frame of 0.0166 s is 732.06 samples. The fraction must be carried:
// after 60 frames the total is 43924, where dropping it each time would give 43920.
TEST_F(AudioModuleTest, EachFrameMixesTheSamplesOfItsRealTimeAndASoundStartsInItsFrame) {
  auto* player = MakeObject()->AddComponent<PlayAtFrame>();
  player->recipe = &beep;
  player->frame = 30;
  frameTime = 0.0166f;
  // 29 silent frames come first, so the first sound in the capture has to come from the thirtieth.
  StepFrames(29);
  const size_t before = audio->Captured().size();
  StepFrames(1);
  const size_t after = audio->Captured().size();
  StepFrames(30);
  EXPECT_EQ(audio->Captured().size(), static_cast<size_t>(std::llround(engine::Time::UnscaledTime() * engine::kAudioSampleRate)));
  EXPECT_EQ(after - before, 732u) << "0.0166 s of samples, give or take the rounding carried over";
  const size_t onset = FirstSound(audio->Captured());
  EXPECT_GE(onset, before);
  EXPECT_LT(onset, before + 8) << "heard from the first samples of the frame that started it";
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(AudioModuleTest, AStoppedClockOrAPausedGameHoldsTheWorldsSoundsButNotTheInterfaces) {
  for (bool timeScaleZero : {true, false}) {
    SCOPED_TRACE(timeScaleZero ? "time scale 0" : "game paused");
    // Voices left over from the previous turn would spoil the search for silence below.
    audio->GetMixer().StopGameClockVoices(0);
    StepFrames(2);
    if (timeScaleZero)
      engine::Time::SetTimeScale(0);
    else
      audio->SetGamePaused(true);
    StepFrames(1);  // the clock's fade
    // Measured after the fade, so that its last samples do not count as sound.
    const size_t pausedFrom = audio->Captured().size();
    // Played with default options, a sound follows the game clock; it is accepted while the clock
    // stands but must not be heard.
    audio->Play(&beep);
    StepFrames(20);
    EXPECT_EQ(FirstSound(audio->Captured(), pausedFrom), audio->Captured().size()) << "held, silent";
    audio->Play(&beep, {.followsGameClock = false});
    StepFrames(1);
    // The search starts at the same place as before: that stretch was silent, so what it finds now
    // is the tap.
    EXPECT_LT(FirstSound(audio->Captured(), pausedFrom), audio->Captured().size()) << "a tap is heard";
    // Both ways of stopping are undone in either turn, so the next one starts with a running
    // clock.
    engine::Time::SetTimeScale(1);
    audio->SetGamePaused(false);
    StepFrames(60);
    audio->GetMixer().StopGameClockVoices(0);
  }
}

TEST_F(AudioModuleTest, TheCaptureIsAWavFileAndTheSameRunGivesTheSameBytes) {
  // Both runs share these steps: music fading in over 0.1 s, with an effect at half volume in
  // frames 0, 5, 10 and 15.
  auto run = [&](AudioModule& module) {
    module.PlayMusic(&beep, 0.1f);
    for (int i = 0; i < 20; ++i) {
      if (i % 5 == 0) module.Play(&beep, {.volume = 0.5f});
      engine->Step(1.0f / 60.0f);
    }
  };
  run(*audio);
  const std::string dir = testing_support::MakeTempDir("wav");
  const std::string path = dir + "/run.wav";
  ASSERT_TRUE(audio->WriteCapture(path));
  const auto bytes = engine::Files::ReadAll(path);
  ASSERT_TRUE(bytes);
  std::string problem;
  const auto wav = engine::DecodeWav(*bytes, &problem);
  ASSERT_TRUE(wav) << problem;
  EXPECT_EQ(wav->sampleRate, 44100);
  EXPECT_EQ(wav->channels, 1);
  // The capture holds 16-bit samples already, so the trip through the file must lose nothing.
  EXPECT_EQ(wav->samples, audio->Captured());
  // No temporary file may stay beside the finished one.
  EXPECT_FALSE(engine::Files::Exists(path + ".tmp"));

  // A second engine, the same steps: the same file.
  engine.reset();
  // The module that audio points to went with the first engine; from here on only again may be
  // used.
  engine = std::make_unique<engine::Engine>(Options());
  auto* again = engine->AddModule<AudioModule>(engine::AudioOptions{.openDevice = false, .capture = true});
  run(*again);
  ASSERT_TRUE(again->WriteCapture(dir + "/again.wav"));
  EXPECT_EQ(engine::Files::ReadAll(dir + "/again.wav"), bytes);
  for (const char* bad : {"", "RIFF....WAVE", "RIFF\x24\0\0\0WAVEdata\x10\0\0\0"}) EXPECT_FALSE(engine::DecodeWav(bad));
  std::filesystem::remove_all(dir);
}

TEST_F(AudioModuleTest, WithNeitherADeviceNorACaptureNoSoundIsMadeButVoicesKeepTime) {
  engine.reset();
  engine = std::make_unique<engine::Engine>(Options());
  auto* unheard = engine->AddModule<AudioModule>(engine::AudioOptions{.openDevice = false, .capture = false});
  EXPECT_FALSE(unheard->Heard());
  auto sound = unheard->Sound(&beep);
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->Silent());
  // A silent sound has to know the exact length that rendering would give, since its voice ends by
  // it.
  EXPECT_EQ(sound->Length(), engine::RenderSound(beep)->samples.size());
  EXPECT_EQ(unheard->SoundBytes(), sound->Length() * sizeof(float));
  const engine::VoiceId voice = unheard->Play(&beep);
  frameTime = 0.0166f;
  // Stops about two frames short of the end, then goes past it with three more. For a sound of 0.4
  // s that is 24 - 2 = 22 frames or 0.365 s, then 25 frames or 0.415 s.
  StepFrames(static_cast<int>(sound->Seconds() / frameTime) - 2);
  EXPECT_TRUE(unheard->GetMixer().IsPlaying(voice));
  StepFrames(3);
  EXPECT_FALSE(unheard->GetMixer().IsPlaying(voice)) << "over once its length has passed";
  EXPECT_EQ(unheard->SamplesMixed(), static_cast<uint64_t>(std::llround(engine::Time::UnscaledTime() * engine::kAudioSampleRate)));
  // A recipe with neither layers nor tracks has nothing to render, so it gives null and one error.
  engine::SoundRecipe broken;
  EXPECT_EQ(unheard->Sound(&broken), nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1) << "a bad recipe is reported, heard or not";
}

}  // namespace
