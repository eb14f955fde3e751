#pragma once
// Breaks a text into lines and measures it, from the font's metrics alone (no rasterising):
// "\n" starts a new line, and with a width to fit, lines also break at the last space that
// keeps them inside it (a word longer than the width keeps a line of its own).
#include <string>
#include <vector>

namespace engine {

class Font;

struct TextLine {
  std::u32string chars;
  float width = 0;  // units of the layout (those of the font size)
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;       // widest line
  float height = 0;      // from the first line's ascent to the last line's descent
  float lineHeight = 0;  // baseline to baseline
  float ascent = 0;      // top of the first line to its baseline
};

// `maxWidth` <= 0 breaks only at "\n".
TextLayout LayOutText(const Font& font, const std::string& utf8, float fontSize, float lineSpacing, float maxWidth);

// Width of a run of characters, kerning included.
float MeasureRun(const Font& font, const std::u32string& chars, float fontSize);

}  // namespace engine
