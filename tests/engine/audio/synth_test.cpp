/*
 * Renders sound recipes to samples and checks properties any sound must have: quiet ends, no
 * constant offset, bounded peaks, repeatable output and loops without a jump. One recipe is pinned
 * by a hash of its 16-bit samples. Note patterns are parsed directly, without rendering. Recipe
 * files go through the engine's content loader, where a bad value has to give null and one error
 * that names the file and the field.
 */
#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_format.hpp"
#include "engine/audio/note_pattern.hpp"
#include "engine/core/content.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::LogLevel;
using engine::SoundRecipe;
using engine::SynthLayer;
using engine::Waveform;

// Sets only wave and pitch; the other settings keep the layer's defaults.
SynthLayer Tone(Waveform wave, float frequency) {
  SynthLayer l;
  l.wave = wave;
  l.frequency = frequency;
  return l;
}

// FNV-1a over the samples as 16-bit PCM: what a WAV of the sound would hold.
uint64_t PcmHash(const engine::SoundBuffer& b) {
  uint64_t h = 1469598103934665603ull;
  for (float s : b.samples) {
    // Made unsigned before the shifts, so negative samples give the same bits everywhere.
    const auto v = static_cast<uint16_t>(engine::ToPcm16(s));
    for (int k = 0; k < 2; ++k) {
      // The low byte goes in first, whatever the byte order of the machine, which is also the
      // order in a WAV file.
      h ^= (v >> (8 * k)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  return h;
}

TEST(Synth, EveryWaveStartsAndEndsInSilenceWithoutAnOffset) {
  for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
    SCOPED_TRACE(static_cast<int>(wave));
    SoundRecipe r;
    SynthLayer l = Tone(wave, 330);
    // A quarter-width pulse between -1 and 1 has a mean of -0.5. Taking that away lifts its top to
    // 1.5, hence the limit of 1.6 below.
    l.duty = 0.25f;
    r.layers.push_back(l);
    auto b = engine::RenderSound(r);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(std::fabs(b->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(b->samples.back()), 0.01f);
    EXPECT_GT(b->peak, 0.3f);
    EXPECT_LE(b->peak, 1.6f);  // a centred narrow pulse reaches 2 - 2 duty
    double sum = 0;
    for (float s : b->samples) sum += s;
    // The sum divided by the sample count is the mean, which a centred wave keeps near zero.
    EXPECT_LT(std::fabs(sum / static_cast<double>(b->samples.size())), 0.02) << "no constant offset";
  }
}

// The samples are the same on every platform and compiler: this hash is what any build must
// render for the recipe. A deliberate change of the synthesiser changes it here once.
TEST(Synth, RendersTheSameSamplesEverywhere) {
  // The recipe brings many parts into one hash: a pitch sweep, vibrato, a moving low-pass, delayed
  // and filtered noise, and a track with a long note, a rest and a chord.
  SoundRecipe r;
  SynthLayer a = Tone(Waveform::Saw, 440);
  a.sweepSemitones = -7;
  a.vibratoRate = 6;
  a.vibratoDepth = 0.3f;
  a.filter = engine::FilterType::LowPass;
  a.cutoff = 1800;
  a.cutoffEnd = 600;
  SynthLayer n = Tone(Waveform::Noise, 100);
  n.filter = engine::FilterType::BandPass;
  n.cutoff = 2500;
  n.delay = 0.05f;
  r.layers = {a, n};
  r.tracks.push_back({Tone(Waveform::Square, 1), "C5 E5:2 - G4+B4", 0.5f, 0.8f});
  auto first = engine::RenderSound(r);
  auto second = engine::RenderSound(r);
  ASSERT_NE(first, nullptr);
  // The noise layer makes this more than a formality: a second render must start its noise from
  // the same state as the first.
  EXPECT_EQ(first->samples, second->samples);
  // A failure prints the hash that was rendered, in hex.
  EXPECT_EQ(PcmHash(*first), 0xd956f48b2ae97fa9ull) << std::hex << PcmHash(*first);
}

TEST(Synth, ALoopIsSeamless) {
  SoundRecipe r;
  r.loop = true;
  // At 120 beats a minute a step lasts 0.25 s, so the four notes make exactly one second, or 44100
  // samples. The last note's release must not lengthen the buffer.
  r.tempo = 120;
  SynthLayer held = Tone(Waveform::Triangle, 1);
  held.release = 0.4f;  // longer than the rest at the end: its tail goes on at the start
  r.tracks.push_back({held, "C4 E4 G4 C5", 1, 0.9f});
  auto b = engine::RenderSound(r);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->loop);
  EXPECT_EQ(b->samples.size(), static_cast<size_t>(4 * 0.25 * engine::kAudioSampleRate));
  // The step from the last sample to the first is no bigger than steps inside the sound.
  float largest = 0;
  // The sound's own largest step is the yardstick, so the check does not depend on the level or on
  // the wave.
  for (size_t i = 1; i < b->samples.size(); ++i) largest = std::max(largest, std::fabs(b->samples[i] - b->samples[i - 1]));
  EXPECT_LE(std::fabs(b->samples.front() - b->samples.back()), largest + 1e-6f);
  EXPECT_GT(std::fabs(b->samples[10]), 1e-4f) << "the last note's tail sounds at the start";
}

TEST(NotePattern, ReadsNotesChordsRestsAndLengths) {
  std::string error;
  auto notes = engine::ParseNotePattern("A4 C#5:2 | - Bb3+D4+F4:4", error);
  ASSERT_TRUE(notes) << error;
  // Four entries, since the bar line is only a separator while the rest counts as an entry with no
  // notes.
  ASSERT_EQ(notes->size(), 4u);
  EXPECT_EQ((*notes)[0].midiNotes, std::vector<int>{69});
  EXPECT_EQ((*notes)[1].midiNotes, std::vector<int>{73});
  EXPECT_EQ((*notes)[1].steps, 2);
  EXPECT_TRUE((*notes)[2].midiNotes.empty());
  // The flat lowers B3 from 59 to 58, and one length of 4 holds for the whole chord.
  EXPECT_EQ((*notes)[3].midiNotes, (std::vector<int>{58, 62, 65}));
  EXPECT_EQ((*notes)[3].steps, 4);
  EXPECT_NEAR(engine::MidiNoteFrequency(69), 440.0f, 1e-3f);
  // Nine semitones below A4: 440 * 2^(-9/12) = 261.626.
  EXPECT_NEAR(engine::MidiNoteFrequency(60), 261.626f, 1e-2f);
  // In turn: an unknown letter, no octave, a length of zero, a length that is no number, a chord
  // left open, an octave out of range, and no notes at all.
  for (const char* bad : {"H4", "C", "C5:0", "C5:x", "C5+", "C10", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(engine::ParseNotePattern(bad, error));
    EXPECT_FALSE(error.empty());
  }
}

class RecipeFiles : public testing_support::ContentFolderEngineTest {};

TEST_F(RecipeFiles, ABadRecipeFailsToLoadNamingTheFileAndTheField) {
  // The name becomes the file's name, and field is the text that the error has to contain.
  struct Case {
    const char* name;
    const char* fields;
    const char* field;
  };
  // In the cutoff case the first layer is valid, so the index in the error must be 1. The long
  // pattern is valid field by field: at tempo 20 a step lasts 1.5 s, and 1000 steps make 1500 s,
  // so the error names the fields as a whole.
  const Case cases[] = {
      {"NoSound", R"({"volume": 0.5})", "fields.layers"},
      {"NegativeAttack", R"({"layers": [{"attack": -1}]})", "fields.layers[0].attack"},
      {"Inaudible", R"({"layers": [{"frequency": 0}]})", "fields.layers[0].frequency"},
      {"WildCutoff", R"({"layers": [{}, {"filter": "LowPass", "cutoff": 90000}]})", "fields.layers[1].cutoff"},
      {"BadNote", R"({"tracks": [{"pattern": "C5 X9"}]})", "fields.tracks[0].pattern"},
      {"NoTempo", R"({"tempo": 0, "tracks": [{"pattern": "C5"}]})", "fields.tempo"},
      {"TooLong", R"({"tempo": 20, "tracks": [{"pattern": "C5:1000"}]})", "fields"},
      {"UnknownWave", R"({"layers": [{"wave": "Organ"}]})", "fields.layers[0].wave"},
  };
  std::filesystem::create_directories(root + "/Audio");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(root + "/Audio/" + c.name + ".json") << R"({"type": "SoundRecipe", "fields": )" << c.fields << "}";
    // Cleared for each case, so the count below belongs to this one load.
    log->Clear();
    EXPECT_EQ(engine->Content().LoadAsset<SoundRecipe>(std::string("Audio/") + c.name), nullptr);
    ASSERT_EQ(log->Count(LogLevel::Error), 1);
    const std::string error = log->Messages(LogLevel::Error)[0];
    EXPECT_NE(error.find(std::string("Audio/") + c.name + ".json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

}  // namespace
