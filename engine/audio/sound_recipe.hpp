#pragma once
// A sound made from a recipe: a data asset under content/ that says how to synthesise it, rendered
// once into a buffer (engine/audio/synth.hpp). In content:
//
//   {"type": "SoundRecipe", "fields": {
//     "volume": 0.8,
//     "layers": [{"wave": "Square", "frequency": 660, "sweepSemitones": -5, "sweepTime": 0.06,
//                 "attack": 0.004, "decay": 0.08, "sustain": 0.3, "hold": 0.02, "release": 0.08,
//                 "filter": "LowPass", "cutoff": 3000, "volume": 0.5}],
//     "tempo": 120, "stepsPerBeat": 2, "loop": false,
//     "tracks": [{"instrument": {"wave": "Triangle", "attack": 0.01, "release": 0.2},
//                 "pattern": "C5 E5 G5:2 - C6+E6:4", "volume": 0.4}]}}
//
// A layer is one voice played once, `delay` seconds in: an oscillator (or noise) whose pitch may
// sweep, through an ADSR envelope (attack, decay to `sustain`, `hold` at it, release) and an
// optional filter whose cutoff may sweep to `cutoffEnd`. A track plays its instrument (a layer
// whose frequency the notes set) along a note pattern: tokens apart by spaces, each a note
// ("C5", "F#4", "Bb3"), a chord ("C4+E4+G4") or a rest ("-"), with ":N" for N steps (1 when
// left out); a step is 1/stepsPerBeat of a beat at `tempo` beats per minute, and a note sounds
// for `gate` of its steps, then releases. A looping recipe (music) is as long as its longest
// track, or `loopSteps` steps; notes ringing past its end go on at its start, so the loop is
// seamless. A recipe that contradicts itself (no layer and no track, a bad note, a time or a
// frequency out of range) fails to load, naming the file and the field.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/content.hpp"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

struct SynthLayer {
  Waveform wave = Waveform::Sine;
  float frequency = 440;       // Hz; in a track the note sets it
  float sweepSemitones = 0;    // pitch glide from the start, reached after sweepTime
  float sweepTime = 0;         // seconds; 0: over the note's gate
  float duty = 0.5f;           // share of the cycle a square wave is high
  float vibratoRate = 0;       // Hz
  float vibratoDepth = 0;      // semitones
  float attack = 0.005f;       // seconds
  float decay = 0.05f;
  float sustain = 0.7f;        // level, 0 to 1
  float hold = 0.1f;           // seconds at the sustain level (a track's notes hold for their gate)
  float release = 0.1f;
  float volume = 1;
  float delay = 0;             // seconds before the layer starts
  FilterType filter = FilterType::None;
  float cutoff = 2000;         // Hz
  float cutoffEnd = 0;         // Hz; 0: no sweep. Reached at the end of the gate
  float resonance = 0.707f;    // the filter's Q
  int32_t seed = 1;            // noise
};

struct NoteTrack {
  SynthLayer instrument;
  std::string pattern;
  float volume = 1;
  float gate = 0.8f;  // share of a note's steps it sounds before its release
};

class SoundRecipe : public Asset {
 public:
  float volume = 1;
  std::vector<SynthLayer> layers;
  float tempo = 120;
  int32_t stepsPerBeat = 2;
  std::vector<NoteTrack> tracks;
  bool loop = false;
  int32_t loopSteps = 0;  // 0: the longest track's length

  // Longest sound a recipe may make, in seconds.
  static constexpr float kMaxSeconds = 60;

  void OnLoaded(JsonReadContext& ctx) override;
  // What is wrong with the recipe, with the path of the field (below "fields"); empty when it is
  // sound. Content files are checked when they load; recipes made in code are checked on render.
  struct Problem {
    std::vector<std::string> path;
    std::string message;
  };
  std::vector<Problem> Check() const;
};

}  // namespace engine
