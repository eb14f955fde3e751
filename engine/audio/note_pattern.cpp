/*
 * Reads a pattern token by token, from left to right, into notes, and turns MIDI numbers into
 * frequencies. Each token is split into a body and an optional length, and ParseNote reads the
 * pieces of the body between the '+' signs. The first bad token ends the parse with an error that
 * names it and its place, counted from 1.
 */
#include "engine/audio/note_pattern.hpp"

#include <charconv>

#include "engine/audio/dsp_math.hpp"

namespace engine {
namespace {

constexpr int kMaxSteps = 1024;

// "C5", "F#4", "Bb3" -> MIDI note number; C4 is 60.
std::optional<int> ParseNote(std::string_view s) {
  // Semitones above C, because the octave number changes at C, not at A.
  static constexpr int kLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return std::nullopt;
  int semitone = kLetter[s[0] - 'A'];
  size_t i = 1;
  if (i < s.size() && (s[i] == '#' || s[i] == 'b')) semitone += s[i++] == '#' ? 1 : -1;
  int octave = 0;
  auto [end, err] = std::from_chars(s.data() + i, s.data() + s.size(), octave);
  if (i == s.size() || err != std::errc() || end != s.data() + s.size() || octave < 0 || octave > 9) return std::nullopt;
  const int midi = (octave + 1) * 12 + semitone;
  // Accidentals can cross the ends: Cb0 gives 11 and G#9 gives 128, both refused, while Bb3 is 4 *
  // 12 + 10 = 58.
  if (midi < 12 || midi > 127) return std::nullopt;
  return midi;
}

}  // namespace

std::optional<std::vector<PatternNote>> ParseNotePattern(std::string_view text, std::string& error) {
  std::vector<PatternNote> notes;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t' || text[pos] == '|') {
      ++pos;  // '|' may mark bars for the reader
      continue;
    }
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\t' && text[end] != '|') ++end;
    const std::string_view token = text.substr(pos, end - pos);
    pos = end;
    auto bad = [&](const std::string& why) {
      error = "note " + std::to_string(notes.size() + 1) + " \"" + std::string(token) + "\": " + why;
      return std::nullopt;
    };
    PatternNote note;
    std::string_view body = token;
    if (size_t colon = token.find(':'); colon != std::string_view::npos) {
      body = token.substr(0, colon);
      const std::string_view count = token.substr(colon + 1);
      auto [e, err] = std::from_chars(count.data(), count.data() + count.size(), note.steps);
      if (count.empty() || err != std::errc() || e != count.data() + count.size() || note.steps < 1 || note.steps > kMaxSteps)
        return bad("the length after ':' is a whole number of steps from 1 to " + std::to_string(kMaxSteps));
    }
    if (body != "-") {
      size_t start = 0;
      // The <= lets an empty last piece through to ParseNote, which refuses it, so "C5+" and ":2"
      // are errors.
      while (start <= body.size()) {
        size_t plus = body.find('+', start);
        if (plus == std::string_view::npos) plus = body.size();
        auto midi = ParseNote(body.substr(start, plus - start));
        if (!midi) return bad("a note is a letter A to G, an optional # or b and an octave 0 to 9 (\"C5\", \"F#4\"), "
                              "notes of a chord are joined by '+', and '-' is a rest");
        note.midiNotes.push_back(*midi);
        start = plus + 1;
      }
    }
    notes.push_back(std::move(note));
  }
  // Blanks and bars alone bring the loop here with no notes.
  if (notes.empty()) {
    error = "the pattern has no notes";
    return std::nullopt;
  }
  return notes;
}

// Note 60 is 9 semitones below A4: 440 * 2^(-0.75), about 261.6 Hz.
float MidiNoteFrequency(int midiNote) { return 440.0f * dsp::Exp2(static_cast<float>(midiNote - 69) / 12.0f); }

}  // namespace engine
