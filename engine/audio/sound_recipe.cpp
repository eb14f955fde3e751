/*
 * Checks a sound recipe's values and registers its types and enums for reflection. Check first
 * tests the values and patterns against their limits and gathers the problems it finds, with the
 * path of the field concerned. Only when there are none does it work out the length, which relies
 * on a usable tempo and parsable patterns. OnLoaded runs Check and fails with the first problem,
 * placed at its path.
 */
#include "engine/audio/sound_recipe.hpp"

#include <algorithm>
#include <memory>

#include "engine/audio/note_pattern.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {

std::string Index(size_t i) { return "[" + std::to_string(i) + "]"; }

bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }  // false for NaN

// A value's path is built only when it is out of range: recipes are checked when they load and
// again when they are played or measured, and nearly all of them are sound.
struct Checker {
  std::vector<SoundRecipe::Problem>& problems;
  void Range(const std::vector<std::string>& at, const char* field, float v, float lo, float hi, const char* unit) {
    if (Within(v, lo, hi)) return;
    std::vector<std::string> path = at;
    path.emplace_back(field);
    problems.push_back({std::move(path), "must be from " + Number(lo) + " to " + Number(hi) + unit});
  }
  // to_string gives six decimals, so 0.01 arrives as "0.010000" and leaves as "0.01". The zeros of
  // "20000.000000" are cut only back to the point, which then goes too, leaving "20000".
  static std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  // With inTrack the layer is a track's instrument, whose own frequency is not checked. wave,
  // filter and seed have no range here.
  void Layer(const std::vector<std::string>& at, const SynthLayer& l, bool inTrack) {
    if (!inTrack) Range(at, "frequency", l.frequency, 10, 20000, " Hz");
    Range(at, "sweepSemitones", l.sweepSemitones, -96, 96, " semitones");
    Range(at, "sweepTime", l.sweepTime, 0, 10, " seconds");
    Range(at, "duty", l.duty, 0.01f, 0.99f, "");
    Range(at, "vibratoRate", l.vibratoRate, 0, 50, " Hz");
    Range(at, "vibratoDepth", l.vibratoDepth, 0, 12, " semitones");
    Range(at, "attack", l.attack, 0, 10, " seconds");
    Range(at, "decay", l.decay, 0, 10, " seconds");
    Range(at, "sustain", l.sustain, 0, 1, "");
    Range(at, "hold", l.hold, 0, 30, " seconds");
    Range(at, "release", l.release, 0, 10, " seconds");
    Range(at, "volume", l.volume, 0, 4, "");
    Range(at, "delay", l.delay, 0, 30, " seconds");
    Range(at, "cutoff", l.cutoff, 20, 20000, " Hz");
    if (l.cutoffEnd != 0) Range(at, "cutoffEnd", l.cutoffEnd, 20, 20000, " Hz (or 0 for no sweep)");
    Range(at, "resonance", l.resonance, 0.1f, 20, "");
  }
};

}  // namespace

std::vector<SoundRecipe::Problem> SoundRecipe::Check() const {
  std::vector<Problem> problems;
  Checker c{problems};
  c.Range({}, "volume", volume, 0, 4, "");
  c.Range({}, "tempo", tempo, 20, 400, " beats per minute");
  if (stepsPerBeat < 1 || stepsPerBeat > 16) problems.push_back({{"stepsPerBeat"}, "must be from 1 to 16"});
  if (loopSteps < 0 || loopSteps > 4096) problems.push_back({{"loopSteps"}, "must be from 0 to 4096"});
  if (layers.empty() && tracks.empty()) problems.push_back({{"layers"}, "a recipe needs at least one layer or track"});
  for (size_t i = 0; i < layers.size(); ++i) c.Layer({"layers", Index(i)}, layers[i], false);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const NoteTrack& t = tracks[i];
    c.Layer({"tracks", Index(i), "instrument"}, t.instrument, true);
    c.Range({"tracks", Index(i)}, "volume", t.volume, 0, 4, "");
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(t.gate > 0 && t.gate <= 1)) problems.push_back({{"tracks", Index(i), "gate"}, "must be above 0 and at most 1"});
    std::string error;
    if (!ParseNotePattern(t.pattern, error)) problems.push_back({{"tracks", Index(i), "pattern"}, error});
  }
  if (problems.empty()) {
    // The length, once everything it depends on is known to be sane.
    const double step = 60.0 / (tempo * stepsPerBeat);
    // At tempo 120 with 4 steps per beat a step lasts 60 / 480 = 0.125 s, so 32 loopSteps make 4
    // s. Layers and tracks sound together, so the longest counts, not the sum.
    double seconds = loopSteps * step;
    // sustain is missing because it is a level from 0 to 1, not a time.
    for (const SynthLayer& l : layers) seconds = std::max<double>(seconds, l.delay + l.attack + l.decay + l.hold + l.release);
    for (const NoteTrack& t : tracks) {
      std::string error;
      int steps = 0;
      const auto notes = ParseNotePattern(t.pattern, error);
      // Dereferenced without a test: an empty problems list means that this pattern has already
      // been parsed once without error.
      for (const PatternNote& n : *notes) steps += n.steps;
      // A loop is not lengthened by the instrument's release; a sound that plays once needs time
      // for it.
      seconds = std::max(seconds, steps * step + (loop ? 0 : t.instrument.release));
    }
    if (seconds > kMaxSeconds)
      problems.push_back({{}, "the sound would last " + std::to_string(static_cast<int>(seconds)) + " seconds; at most " +
                                  std::to_string(static_cast<int>(kMaxSeconds)) + " are allowed"});
  }
  return problems;
}

void SoundRecipe::OnLoaded(JsonReadContext& ctx) {
  const std::vector<Problem> problems = Check();
  if (problems.empty()) return;
  JsonReadContext::Scope fields(ctx, "fields");
  // One scope for each part of the path; all must live until Fail has run, so they are kept here
  // rather than in the loop's body.
  std::vector<std::unique_ptr<JsonReadContext::Scope>> scopes;
  for (const auto& p : problems.front().path) scopes.push_back(std::make_unique<JsonReadContext::Scope>(ctx, p));
  ctx.Fail(problems.front().message);
}

}  // namespace engine

using engine::NoteTrack;
using engine::SoundRecipe;
using engine::SynthLayer;

// The names match those Checker puts in its paths, so a problem points to the registered field;
// rename a field in both places.
PAWTRAIL_REFLECT(SynthLayer, "SynthLayer") {
  t.Field("wave", &SynthLayer::wave);
  t.Field("frequency", &SynthLayer::frequency);
  t.Field("sweepSemitones", &SynthLayer::sweepSemitones);
  t.Field("sweepTime", &SynthLayer::sweepTime);
  t.Field("duty", &SynthLayer::duty);
  t.Field("vibratoRate", &SynthLayer::vibratoRate);
  t.Field("vibratoDepth", &SynthLayer::vibratoDepth);
  t.Field("attack", &SynthLayer::attack);
  t.Field("decay", &SynthLayer::decay);
  t.Field("sustain", &SynthLayer::sustain);
  t.Field("hold", &SynthLayer::hold);
  t.Field("release", &SynthLayer::release);
  t.Field("volume", &SynthLayer::volume);
  t.Field("delay", &SynthLayer::delay);
  t.Field("filter", &SynthLayer::filter);
  t.Field("cutoff", &SynthLayer::cutoff);
  t.Field("cutoffEnd", &SynthLayer::cutoffEnd);
  t.Field("resonance", &SynthLayer::resonance);
  t.Field("seed", &SynthLayer::seed);
}

PAWTRAIL_REFLECT(NoteTrack, "NoteTrack") {
  t.Field("instrument", &NoteTrack::instrument);
  t.Field("pattern", &NoteTrack::pattern);
  t.Field("volume", &NoteTrack::volume);
  t.Field("gate", &NoteTrack::gate);
}

// loop has no check of its own, but it decides whether a track's release counts towards the
// length.
PAWTRAIL_REFLECT(SoundRecipe, "SoundRecipe") {
  t.Base<engine::Asset>();
  t.Field("volume", &SoundRecipe::volume);
  t.Field("layers", &SoundRecipe::layers);
  t.Field("tempo", &SoundRecipe::tempo);
  t.Field("stepsPerBeat", &SoundRecipe::stepsPerBeat);
  t.Field("tracks", &SoundRecipe::tracks);
  t.Field("loop", &SoundRecipe::loop);
  t.Field("loopSteps", &SoundRecipe::loopSteps);
}

// Nothing reads the bool: it exists so that the lambda registers the enum names during static
// initialisation. The numbers must equal the enumerators' values.
[[maybe_unused]] static const bool kSoundEnums = [] {
  engine::RegisterEnum<engine::Waveform>({{"Sine", 0}, {"Square", 1}, {"Triangle", 2}, {"Saw", 3}, {"Noise", 4}});
  engine::RegisterEnum<engine::FilterType>({{"None", 0}, {"LowPass", 1}, {"HighPass", 2}, {"BandPass", 3}});
  return true;
}();
