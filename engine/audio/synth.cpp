#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "engine/audio/dsp_math.hpp"
#include "engine/audio/note_pattern.hpp"
#include "engine/core/random.hpp"

namespace engine {
namespace {

// Shortest edges a voice may have: a sharper one clicks.
constexpr float kMinAttack = 0.001f;
constexpr float kMinRelease = 0.003f;
// Filter coefficients follow a sweeping cutoff every this many samples.
constexpr int kFilterUpdate = 16;
constexpr int kPitchUpdate = 8;

// Band-limited step correction for the square and saw waves (two-sample polynomial).
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// The state-variable filter in its trapezoidal form: low, band and high pass from one structure,
// stable while its cutoff moves.
struct Svf {
  float a1 = 0, a2 = 0, a3 = 0, k = 1, ic1 = 0, ic2 = 0;
  void Set(float cutoff, float q) {
    const float fc = std::clamp(cutoff, 20.0f, 0.45f * kAudioSampleRateF);
    const float g = dsp::TanPi(fc / kAudioSampleRateF);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float Run(float v0, FilterType type) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (type) {
      case FilterType::LowPass: return v2;
      case FilterType::HighPass: return v0 - k * v1 - v2;
      case FilterType::BandPass: return k * v1;  // unity gain at the centre
      case FilterType::None: break;
    }
    return v0;
  }
};

// The envelope's level `t` seconds in, for a gate of `gate` seconds (release from its end).
struct Envelope {
  float attack, decay, sustain, gate, release, levelAtGate;
  float perAttack, perDecay, perRelease;
  Envelope(const SynthLayer& l, float gateSeconds)
      : attack(std::max(l.attack, kMinAttack)), decay(l.decay), sustain(l.sustain), gate(gateSeconds),
        release(std::max(l.release, kMinRelease)), levelAtGate(0) {
    perAttack = 1.0f / attack;
    perDecay = decay > 0 ? 1.0f / decay : 0.0f;
    perRelease = 1.0f / release;
    levelAtGate = Held(gate);
  }
  float Held(float t) const {
    if (t < attack) return t * perAttack;
    t -= attack;
    if (t < decay) {
      const float u = 1.0f - t * perDecay;
      return sustain + (1.0f - sustain) * u * u;
    }
    return sustain;
  }
  float At(float t) const {
    if (t < gate) return Held(t);
    const float u = (t - gate) * perRelease;
    if (u >= 1) return 0;
    const float r = 1.0f - u;
    return levelAtGate * r * r;
  }
  float Seconds() const { return gate + release; }
};

// The sample loop, made once per waveform and per kind of modulation so that the loop holds no
// decisions it does not need. `out` aliases nothing: the state stays in registers.
template <Waveform kWave, bool kFiltered, bool kModulated>
void SynthesiseAs(const SynthLayer& layer, float frequency, float gate, float gain, const Envelope& env,
                  float* __restrict out, size_t count) {
  const float perSweep = 1.0f / (layer.sweepTime > 0 ? layer.sweepTime : std::max(gate, 1e-3f));
  const float perGate = 1.0f / std::max(gate, 1e-3f);
  const float sweep = layer.sweepSemitones * (1.0f / 12.0f);
  const float vibrato = layer.vibratoRate > 0 ? layer.vibratoDepth * (1.0f / 12.0f) : 0.0f;
  const bool cutoffSweeps = kFiltered && layer.cutoffEnd > 0;
  const float cutoffOctaves = cutoffSweeps ? dsp::Log2(layer.cutoffEnd / layer.cutoff) : 0.0f;
  const float duty = layer.duty;
  const FilterType filter = layer.filter;
  Svf svf;
  if (kFiltered) svf.Set(layer.cutoff, layer.resonance);
  RandomGenerator noise(layer.seed);
  float phase = 0;
  const float baseStep = frequency * (1.0f / kAudioSampleRateF);
  float step = std::min(baseStep, 0.49f);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) * (1.0f / kAudioSampleRateF);
    if constexpr (kModulated) {
      // Pitch moves at a control rate: every few samples is smooth to the ear and far cheaper.
      if (i % kPitchUpdate == 0) {
        const float octaves = sweep * std::min(t * perSweep, 1.0f) + vibrato * dsp::Sine01(layer.vibratoRate * t);
        step = std::min(baseStep * dsp::Exp2(octaves), 0.49f);
      }
    }
    float s;
    if constexpr (kWave == Waveform::Sine) {
      s = dsp::SineUnit(phase);
    } else if constexpr (kWave == Waveform::Square) {
      // Centred: a narrow pulse would otherwise carry a constant offset of 2 duty - 1.
      s = (phase < duty ? 1.0f : -1.0f) + (1.0f - 2.0f * duty);
      s += PolyBlep(phase, step);
      float falling = phase - duty;
      if (falling < 0) falling += 1.0f;
      s -= PolyBlep(falling, step);
    } else if constexpr (kWave == Waveform::Triangle) {
      s = 1.0f - 4.0f * std::fabs(phase - 0.5f);
    } else if constexpr (kWave == Waveform::Saw) {
      s = 2.0f * phase - 1.0f - PolyBlep(phase, step);
    } else {
      s = static_cast<float>(noise.NextUInt() >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    phase += step;
    if (phase >= 1.0f) phase -= 1.0f;
    if constexpr (kFiltered) {
      if (cutoffSweeps && i % kFilterUpdate == 0)
        svf.Set(layer.cutoff * dsp::Exp2(cutoffOctaves * std::min(t * perGate, 1.0f)), layer.resonance);
      s = svf.Run(s, filter);
    }
    out[i] = s * env.At(t) * gain;
  }
}

template <Waveform kWave>
void SynthesiseWave(const SynthLayer& layer, float frequency, float gate, float gain, const Envelope& env, float* out,
                    size_t count) {
  const bool filtered = layer.filter != FilterType::None;
  const bool modulated = layer.sweepSemitones != 0 || (layer.vibratoRate > 0 && layer.vibratoDepth > 0);
  if (filtered && modulated) SynthesiseAs<kWave, true, true>(layer, frequency, gate, gain, env, out, count);
  else if (filtered) SynthesiseAs<kWave, true, false>(layer, frequency, gate, gain, env, out, count);
  else if (modulated) SynthesiseAs<kWave, false, true>(layer, frequency, gate, gain, env, out, count);
  else SynthesiseAs<kWave, false, false>(layer, frequency, gate, gain, env, out, count);
}

void Synthesise(const SynthLayer& layer, float frequency, float gate, float gain, const Envelope& env, float* out,
                size_t count) {
  switch (layer.wave) {
    case Waveform::Sine: return SynthesiseWave<Waveform::Sine>(layer, frequency, gate, gain, env, out, count);
    case Waveform::Square: return SynthesiseWave<Waveform::Square>(layer, frequency, gate, gain, env, out, count);
    case Waveform::Triangle: return SynthesiseWave<Waveform::Triangle>(layer, frequency, gate, gain, env, out, count);
    case Waveform::Saw: return SynthesiseWave<Waveform::Saw>(layer, frequency, gate, gain, env, out, count);
    case Waveform::Noise: return SynthesiseWave<Waveform::Noise>(layer, frequency, gate, gain, env, out, count);
  }
}

// One voice of `layer` at `frequency`, its gate `gate` seconds long, through its release.
std::vector<float> RenderVoice(const SynthLayer& layer, float frequency, float gate, float gain) {
  const Envelope env(layer, gate);
  std::vector<float> samples(static_cast<size_t>(std::ceil(env.Seconds() * kAudioSampleRateF)));
  Synthesise(layer, frequency, gate, gain, env, samples.data(), samples.size());
  return samples;
}

// Adds `voice` into `out` from `offset` on, going on at the start past the end when `wrap` is set.
void AddInto(std::vector<float>& out, size_t offset, const std::vector<float>& voice, bool wrap) {
  size_t done = 0;
  while (done < voice.size()) {
    const size_t n = std::min(voice.size() - done, out.size() - offset);
    float* dst = out.data() + offset;
    const float* src = voice.data() + done;
    for (size_t i = 0; i < n; ++i) dst[i] += src[i];
    done += n;
    if (!wrap) break;
    offset = 0;
  }
}

size_t SamplesFor(double seconds) { return static_cast<size_t>(std::ceil(seconds * kAudioSampleRateF)); }

// How long the recipe sounds, with each track's notes parsed on the way.
struct Layout {
  double stepSeconds = 0;
  std::vector<std::vector<PatternNote>> patterns;
  size_t samples = 0;
};

Layout LayOut(const SoundRecipe& recipe) {
  Layout layout;
  layout.stepSeconds = 60.0 / (recipe.tempo * recipe.stepsPerBeat);
  int longestSteps = 0;
  for (const NoteTrack& track : recipe.tracks) {
    std::string error;
    layout.patterns.push_back(*ParseNotePattern(track.pattern, error));
    int steps = 0;
    for (const PatternNote& n : layout.patterns.back()) steps += n.steps;
    longestSteps = std::max(longestSteps, steps);
  }

  double seconds = 0;
  for (const SynthLayer& l : recipe.layers)
    seconds = std::max<double>(seconds, l.delay + std::max(l.attack, kMinAttack) + l.decay + l.hold + std::max(l.release, kMinRelease));
  if (recipe.loop) {
    const int loopSteps = recipe.loopSteps > 0 ? recipe.loopSteps : longestSteps;
    if (loopSteps > 0) seconds = loopSteps * layout.stepSeconds;
  } else {
    for (size_t i = 0; i < recipe.tracks.size(); ++i)
      seconds = std::max(seconds, longestSteps * layout.stepSeconds + std::max(recipe.tracks[i].instrument.release, kMinRelease));
  }
  layout.samples = std::max<size_t>(SamplesFor(seconds), 1);
  return layout;
}

// The recipe's layout; none, with the reason in `problem`, for a recipe that fails its check.
std::optional<Layout> CheckedLayout(const SoundRecipe& recipe, std::string* problem) {
  const auto problems = recipe.Check();
  if (problems.empty()) return LayOut(recipe);
  if (problem) {
    std::string path;
    for (const auto& p : problems.front().path) path += (path.empty() || p[0] == '[' ? "" : ".") + p;
    *problem = (path.empty() ? "" : "field " + path + ": ") + problems.front().message;
  }
  return std::nullopt;
}

}  // namespace

size_t SoundLength(const SoundRecipe& recipe, std::string* problem) {
  const auto layout = CheckedLayout(recipe, problem);
  return layout ? layout->samples : 0;
}

std::shared_ptr<const SoundBuffer> RenderSound(const SoundRecipe& recipe, std::string* problem) {
  const auto checked = CheckedLayout(recipe, problem);
  if (!checked) return nullptr;
  const Layout& layout = *checked;
  const double stepSeconds = layout.stepSeconds;
  const auto& patterns = layout.patterns;

  auto buffer = std::make_shared<SoundBuffer>();
  buffer->name = recipe.Path();
  buffer->loop = recipe.loop;
  buffer->samples.assign(layout.samples, 0.0f);
  std::vector<float>& out = buffer->samples;

  for (const SynthLayer& l : recipe.layers)
    AddInto(out, SamplesFor(l.delay) % out.size(),
            RenderVoice(l, l.frequency, std::max(l.attack, kMinAttack) + l.decay + l.hold, recipe.volume * l.volume),
            recipe.loop);

  // A tune repeats few distinct notes: each (track, note, length) is rendered once and added
  // wherever it plays.
  std::map<std::tuple<size_t, int, int>, std::vector<float>> rendered;
  for (size_t ti = 0; ti < recipe.tracks.size(); ++ti) {
    const NoteTrack& track = recipe.tracks[ti];
    int position = 0;
    for (const PatternNote& note : patterns[ti]) {
      const size_t offset = static_cast<size_t>(std::llround(position * stepSeconds * kAudioSampleRateF));
      for (int midi : note.midiNotes) {
        auto [it, added] = rendered.try_emplace({ti, midi, note.steps});
        if (added) {
          const float gate = static_cast<float>(note.steps * stepSeconds * track.gate);
          it->second = RenderVoice(track.instrument, MidiNoteFrequency(midi), gate,
                                   recipe.volume * track.volume * track.instrument.volume);
        }
        AddInto(out, offset % out.size(), it->second, recipe.loop);
      }
      position += note.steps;
    }
  }
  buffer->MeasurePeaks();
  return buffer;
}

}  // namespace engine
