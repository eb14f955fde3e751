#pragma once
// The note patterns of a recipe's tracks (see sound_recipe.hpp): "C5 E5:2 - G4+B4+D5:4".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PatternNote {
  std::vector<int> midiNotes;  // empty: a rest
  int steps = 1;
};

// The notes in order; nothing, with the reason naming the bad token, when the text is not a pattern.
std::optional<std::vector<PatternNote>> ParseNotePattern(std::string_view text, std::string& error);
// The frequency of a MIDI note number in equal temperament (69 is A4 at 440 Hz).
float MidiNoteFrequency(int midiNote);

}  // namespace engine
