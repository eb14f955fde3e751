/*
 * Tests the mixer on its own, with buffers whose mixed value can be worked out by hand. Constant
 * buffers turn the output into a sum of gains, and a ramp turns it into a playing position. A test
 * starts voices, mixes blocks to move time on, changes a setting between blocks, and then checks
 * the last sample and the largest step between neighbours. The final two tests compare mixing with
 * skipping, which must move voices on in the same way.
 */
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Mixer;
using engine::PlayOptions;
using engine::SoundBuffer;
using engine::SoundGroup;

// As a count of samples this is also one second, which is how the tests use it.
constexpr int kRate = engine::kAudioSampleRate;

// A flat signal has no steps of its own, so a change within the mix comes from a gain or from a
// voice starting or ending.
std::shared_ptr<const SoundBuffer> Constant(float level, size_t samples, bool loop = false) {
  auto b = std::make_shared<SoundBuffer>();
  b->samples.assign(samples, level);
  b->loop = loop;
  b->MeasurePeaks();
  return b;
}

// Sample i holds i / size: what the mix shows is where the voice has got to.
std::shared_ptr<const SoundBuffer> Ramp(size_t samples) {
  // The values climb to just under 0.5, so a reading tells the position: 0.25 in the mix means the
  // voice is half way through.
  auto b = std::make_shared<SoundBuffer>();
  for (size_t i = 0; i < samples; ++i) b->samples.push_back(0.5f * static_cast<float>(i) / static_cast<float>(samples));
  b->MeasurePeaks();
  return b;
}

// Time in the mixer moves on by count samples with each call, so calls made only to pass time
// matter as much as those whose result is read.
std::vector<float> Mix(Mixer& m, int count) {
  std::vector<float> out(static_cast<size_t>(count));
  m.Mix(out.data(), count);
  return out;
}

// Looks inside one block only; the step from one block to the next is not measured.
float LargestStep(const std::vector<float>& s) {
  float largest = 0;
  for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
  return largest;
}

TEST(Mixer, BeyondTheVoiceLimitTheQuietestSoundGivesWayThenTheOldest) {
  Mixer m(4);
  // The sounds last four seconds, far longer than the test mixes, so a voice that has gone was
  // displaced and did not simply end.
  const auto loud = Constant(0.1f, kRate * 4);
  const auto soft = Constant(0.02f, kRate * 4);
  auto a = m.Play(loud);
  auto b = m.Play(soft);
  auto c = m.Play(loud);
  auto d = m.Play(loud);
  Mix(m, 256);
  EXPECT_EQ(m.ActiveVoiceCount(), 4);
  // Four voices are playing and the limit is four, so this fifth one has to displace b, at 0.02
  // against 0.1 for the others.
  auto e = m.Play(loud);
  EXPECT_EQ(m.ActiveVoiceCount(), 4);
  EXPECT_FALSE(m.IsPlaying(b)) << "the quietest gave way";
  EXPECT_TRUE(m.IsPlaying(a) && m.IsPlaying(c) && m.IsPlaying(d) && m.IsPlaying(e));
  // Now a, c, d and e are equally loud and only their age can decide.
  auto f = m.Play(loud);
  EXPECT_FALSE(m.IsPlaying(a)) << "among equally loud sounds, the oldest gives way";
  EXPECT_TRUE(m.IsPlaying(f));
  EXPECT_EQ(m.ActiveVoiceCount(), 4);
  // A stolen voice fades rather than stops: no sample-to-sample jump beyond the sounds' own.
  for (int i = 0; i < 20; ++i) m.Play(loud, {.volume = 0.5f + 0.02f * static_cast<float>(i)});
  // The bound is a fifth of one loud voice's level, so gains have to move over several samples
  // even with twenty sounds started at once.
  EXPECT_LT(LargestStep(Mix(m, 2048)), 0.02f);
  EXPECT_EQ(m.ActiveVoiceCount(), 4);
}

// The expected levels are plain sums: 0.1 + 0.2 = 0.3 at first, 0.1 + 0.2 * 0.5 = 0.2 with the
// music halved, 0.1 with the effects muted, and 0.2 again once they are back. Muting therefore
// must not lose the group's volume.
TEST(Mixer, GroupsHaveTheirOwnVolumeAndMuteAndChangeWithoutAClick) {
  Mixer m;
  m.Play(Constant(0.1f, kRate * 2), {.group = SoundGroup::Effects});
  m.PlayMusic(Constant(0.2f, kRate, true), 0);
  Mix(m, 2048);
  EXPECT_NEAR(Mix(m, 16).back(), 0.3f, 1e-4f);
  m.SetGroupVolume(SoundGroup::Music, 0.5f);
  std::vector<float> change = Mix(m, 4096);
  EXPECT_NEAR(change.back(), 0.2f, 1e-4f);
  m.SetGroupMuted(SoundGroup::Effects, true);
  std::vector<float> mute = Mix(m, 4096);
  EXPECT_NEAR(mute.back(), 0.1f, 1e-4f) << "only the music is left, at half";
  EXPECT_TRUE(m.GroupMuted(SoundGroup::Effects));
  m.SetGroupMuted(SoundGroup::Effects, false);
  std::vector<float> back = Mix(m, 4096);
  EXPECT_NEAR(back.back(), 0.2f, 1e-4f);
  // A change of 0.1 with steps under 0.001 has to be spread over more than 100 samples.
  for (const auto* s : {&change, &mute, &back}) EXPECT_LT(LargestStep(*s), 0.001f) << "a ramp, not a step";
}

TEST(Mixer, EffectsOnTheGameClockHoldWhileItIsStoppedAndGoOnFromThere) {
  Mixer m;
  auto world = m.Play(Ramp(kRate), {.followsGameClock = true});
  // This sound runs through the whole test at a known 0.05, which is taken off later to read the
  // ramp alone.
  auto tap = m.Play(Constant(0.05f, kRate * 4), {.followsGameClock = false});
  Mix(m, 4410);
  m.SetGameClockRunning(false);
  Mix(m, 2048);  // the fade out
  // A whole second passes here; had the ramp kept running, it would have reached its end.
  std::vector<float> paused = Mix(m, kRate);
  EXPECT_NEAR(paused.front(), 0.05f, 1e-4f) << "only the interface's sound plays";
  EXPECT_NEAR(paused.back(), 0.05f, 1e-4f);
  EXPECT_TRUE(m.IsPlaying(world));
  m.SetGameClockRunning(true);
  Mix(m, 2048);
  // The ramp went on from a tenth of a second and a bit (the fades), not from a second and more.
  const float at = Mix(m, 1).front() - 0.05f;
  // The voice ran 4410 samples before the stop and nearly 2048 after the restart, plus at most the
  // 2048 of the fade out. The reading must therefore lie between 0.073 and 0.097.
  EXPECT_GT(at, 0.5f * (4410 + 2048) / kRate);
  EXPECT_LT(at, 0.5f * (4410 + 2 * 2048 + 64) / kRate);
  EXPECT_TRUE(m.IsPlaying(tap));
}

TEST(Mixer, ManyLoudVoicesNeverReachFullScale) {
  Mixer m(32);
  auto square = std::make_shared<SoundBuffer>();
  // The sign flips every 50 samples, and all voices start together, so they add up in step: 32 *
  // 0.9 + 0.8 = 29.6 before any limiting.
  for (int i = 0; i < kRate; ++i) square->samples.push_back((i / 50) % 2 ? 0.9f : -0.9f);
  square->MeasurePeaks();
  for (int i = 0; i < 32; ++i) m.Play(square);
  m.PlayMusic(Constant(0.8f, kRate, true), 0);
  std::vector<float> out = Mix(m, kRate / 2);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  // The lower bound shows that the limiting does not simply turn a loud mix far down.
  EXPECT_GT(peak, 0.9f);
  EXPECT_LT(peak, 1.0f);
  // Staying below 32767 means that the 16-bit samples are not clipped either.
  EXPECT_LT(engine::ToPcm16(peak), 32767);
  // Quiet sums pass untouched.
  Mixer quiet;
  quiet.Play(Constant(0.3f, kRate));
  Mix(quiet, 512);
  // Compared as equal floats, because limiting must leave a level this low exactly as it is.
  EXPECT_FLOAT_EQ(Mix(quiet, 1).front(), 0.3f);
}

TEST(Mixer, MusicCrossfadesDucksAndStartsAndStopsSmoothly) {
  Mixer m;
  const auto a = Constant(0.2f, kRate, true);
  // The second tune is the negative of the first, so equal gains cancel out to zero in the middle
  // of the crossfade.
  const auto b = Constant(-0.2f, kRate, true);
  m.PlayMusic(a, 0.5f);
  std::vector<float> start = Mix(m, kRate);
  EXPECT_LT(std::fabs(start.front()), 0.001f);
  EXPECT_NEAR(start.back(), 0.2f, 1e-4f);
  // Asking for the tune that is already playing must neither restart it nor fade it in again.
  m.PlayMusic(a, 0.5f);
  EXPECT_NEAR(Mix(m, 64).back(), 0.2f, 1e-4f) << "the same tune again goes on";
  m.PlayMusic(b, 0.5f);
  // A quarter of a second is half of the 0.5 s fade: 0.2 * 0.5 - 0.2 * 0.5 = 0.
  std::vector<float> fade = Mix(m, kRate / 4);
  EXPECT_NEAR(fade.back(), 0.0f, 0.01f) << "half way both are at half";
  EXPECT_NEAR(Mix(m, kRate).back(), -0.2f, 1e-4f);
  EXPECT_EQ(m.CurrentMusic(), b.get());
  m.SetMusicDucked(true);
  std::vector<float> duck = Mix(m, kRate);
  EXPECT_NEAR(duck.back(), -0.2f * Mixer::kDefaultDuckLevel, 1e-4f);
  m.SetMusicDucked(false);
  EXPECT_NEAR(Mix(m, kRate).back(), -0.2f, 1e-4f);
  m.StopMusic(0.1f);
  std::vector<float> stop = Mix(m, kRate / 2);
  // Exactly zero, not merely near it: the stopped music has left the mix.
  EXPECT_EQ(stop.back(), 0.0f);
  EXPECT_EQ(m.CurrentMusic(), nullptr);
  // A fade from 0.2 to -0.2 over 22050 samples moves by about 0.00002 a sample, far below the
  // bound.
  for (const auto* s : {&start, &fade, &duck, &stop}) EXPECT_LT(LargestStep(*s), 0.001f);
}

// Without anyone to hear it, a mix is skipped and its sounds are silent (only their length), and
// yet the voices end, loop and hold as in a mix that is heard.
TEST(Mixer, ASkippedMixOrASilentSoundKeepsTimeAsTheMixWould) {
  // Has a length but no samples, as when nobody is listening.
  auto silent = [](size_t samples, bool loop) {
    auto b = std::make_shared<SoundBuffer>();
    b->silentLength = samples;
    b->loop = loop;
    return std::shared_ptr<const SoundBuffer>(b);
  };
  // The lengths are chosen around passes of 4000 samples: 3000 ends within one, 9000 outlasts one,
  // and the tune of 5000 has to loop.
  const auto heardShort = Constant(0.1f, 3000), silentShort = silent(3000, false);
  const auto heardLong = Constant(0.1f, 9000), silentLong = silent(9000, false);
  const auto heardTune = Constant(0.1f, 5000, true), silentTune = silent(5000, true);
  EXPECT_TRUE(silentTune->Silent());
  EXPECT_EQ(silentTune->Length(), 5000u);
  EXPECT_DOUBLE_EQ(silentTune->Seconds(), heardTune->Seconds());

  // The same story told to three mixers: heard, heard with silent sounds, and skipped.
  enum class Way { Mixed, SilentSounds, Skipped };
  struct Run {
    Mixer m;
    Way way;
    engine::VoiceId shortOne, longOne, tap;
    void Pass(int count) {
      // Skipping moves time on by the same count, but has no output to fill.
      if (way == Way::Skipped) return m.Skip(count);
      std::vector<float> out(static_cast<size_t>(count));
      m.Mix(out.data(), count);
      if (way == Way::SilentSounds) {
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
      }
    }
  };
  Run runs[] = {{Mixer(), Way::Mixed, {}, {}, {}}, {Mixer(), Way::SilentSounds, {}, {}, {}}, {Mixer(), Way::Skipped, {}, {}, {}}};
  for (Run& r : runs) {
    // The skipped run uses silent sounds as well, so only one of the three has real samples.
    const bool heard = r.way == Way::Mixed;
    r.m.PlayMusic(heard ? heardTune : silentTune, 0.05f);
    r.shortOne = r.m.Play(heard ? heardShort : silentShort);
    r.longOne = r.m.Play(heard ? heardLong : silentLong);
    r.tap = r.m.Play(heard ? heardShort : silentShort, {.followsGameClock = false});
    // The clock stops before anything has been mixed, so the short sound has nearly all its length
    // left when the clock starts again.
    r.m.SetGameClockRunning(false);
    r.Pass(4000);
  }
  for (Run& r : runs) {
    SCOPED_TRACE(static_cast<int>(r.way));
    EXPECT_TRUE(r.m.IsPlaying(r.shortOne)) << "held by the stopped clock";
    EXPECT_FALSE(r.m.IsPlaying(r.tap)) << "an interface sound is not held, and ended";
    // The two held sounds count here; the music does not.
    EXPECT_EQ(r.m.ActiveVoiceCount(), 2);
    r.m.SetGameClockRunning(true);
    // These 4000 samples outlast the short sound's 3000 but not the long one's 9000; the 8000
    // after them finish that one too.
    r.Pass(4000);
    EXPECT_FALSE(r.m.IsPlaying(r.shortOne));
    EXPECT_TRUE(r.m.IsPlaying(r.longOne));
    r.Pass(8000);
    EXPECT_FALSE(r.m.IsPlaying(r.longOne));
    EXPECT_EQ(r.m.ActiveVoiceCount(), 0);
    EXPECT_NE(r.m.CurrentMusic(), nullptr) << "the tune loops on";
    r.m.StopMusic(0.05f);
    // Twice the length of the 0.05 s fade, which is 2205 samples.
    r.Pass(4410);
    EXPECT_EQ(r.m.CurrentMusic(), nullptr);
  }
}

// The moment the clock's fade ends decides in which block the held voices stop; a skipped mix
// must find it in the same block as a heard one, whatever the size of the passes.
TEST(Mixer, ASkippedMixHoldsTheWorldsSoundsInTheSameBlockAsAHeardOne) {
  // Each pass size from 1 to 256 puts the end of the fade at another place within a block.
  for (int pass = 1; pass <= 256; ++pass) {
    SCOPED_TRACE(pass);
    Mixer heard, skipped;
    const engine::VoiceId a = heard.Play(Constant(0.1f, 2000)), b = skipped.Play(Constant(0.1f, 2000));
    std::vector<float> out(static_cast<size_t>(pass));
    auto both = [&](int passes) {
      for (int i = 0; i < passes; ++i) {
        // Both mixers move in step, so after every call they have been given the same number of
        // samples.
        heard.Mix(out.data(), pass);
        skipped.Skip(pass);
      }
    };
    both(3);
    heard.SetGameClockRunning(false);
    skipped.SetGameClockRunning(false);
    // The division rounds down and the 2 makes up for it, so at least 4000 samples pass: 17 passes
    // of 256 are 4352. That is twice the sound's length, so a voice that was not held would be
    // over.
    both(4000 / pass + 2);
    heard.SetGameClockRunning(true);
    skipped.SetGameClockRunning(true);
    // Goes one pass at a time until the heard voice ends, because a difference of a single block
    // is what would show a wrong stop. The limit keeps a voice that never ends from hanging the
    // test.
    for (int i = 0; i < 4000 / pass + 2 && heard.IsPlaying(a); ++i) {
      both(1);
      ASSERT_EQ(skipped.IsPlaying(b), heard.IsPlaying(a)) << "after " << i + 1 << " passes";
    }
    EXPECT_FALSE(heard.IsPlaying(a));
    EXPECT_FALSE(skipped.IsPlaying(b));
  }
}

}  // namespace
