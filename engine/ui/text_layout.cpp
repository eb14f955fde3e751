/*
 * Splits text into paragraphs at newlines, wraps each one greedily, then derives the overall size
 * from the finished lines. Font metrics are per unit of font size and are multiplied by the size
 * here.
 */
#include "engine/ui/text_layout.hpp"

#include <algorithm>

#include "engine/ui/font.hpp"

namespace engine {

float MeasureRun(const Font& font, const std::u32string& chars, float fontSize) {
  float w = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (i > 0) w += font.Kerning(chars[i - 1], chars[i]);
    w += font.Advance(chars[i]);
  }
  return w * fontSize;
}

namespace {

void BreakParagraph(const Font& font, const std::u32string& para, float size, float maxWidth,
                    std::vector<TextLine>& out) {
  constexpr float kSlack = 1e-3f;  // a line exactly as wide as the box still fits
  TextLine line;
  size_t lastSpace = std::u32string::npos;
  for (char32_t c : para) {
    float step = font.Advance(c) * size;
    if (!line.chars.empty()) step += font.Kerning(line.chars.back(), c) * size;
    // A space never forces a break itself, and without an earlier space on the line an overlong
    // word simply keeps growing.
    if (maxWidth > 0 && c != U' ' && line.width + step > maxWidth + kSlack && lastSpace != std::u32string::npos) {
      TextLine rest;
      // If "one tw" overflows at the next letter, "tw" moves to the new line and "one" stays.
      rest.chars = line.chars.substr(lastSpace + 1);
      line.chars.resize(lastSpace);
      // Spaces at the break belong to neither line.
      while (!line.chars.empty() && line.chars.back() == U' ') line.chars.pop_back();
      line.width = MeasureRun(font, line.chars, size);
      out.push_back(std::move(line));
      line = std::move(rest);
      line.width = MeasureRun(font, line.chars, size);
      lastSpace = std::u32string::npos;
      // When nothing was carried over, the character now starts a line and must lose its kerning
      // against the old neighbour.
      step = font.Advance(c) * size + (line.chars.empty() ? 0 : font.Kerning(line.chars.back(), c) * size);
    }
    if (c == U' ') lastSpace = line.chars.size();
    line.chars.push_back(c);
    line.width += step;
  }
  // Pushed even when empty, so a blank paragraph still takes up a line.
  out.push_back(std::move(line));
}

}  // namespace

TextLayout LayOutText(const Font& font, const std::string& utf8, float fontSize, float lineSpacing, float maxWidth) {
  TextLayout layout;
  layout.lineHeight = font.LineHeight() * fontSize * lineSpacing;
  layout.ascent = font.Ascent() * fontSize;
  // Leaves no lines and zero height; the line count minus one further down relies on there being
  // at least one line.
  if (utf8.empty()) return layout;
  std::u32string para;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = DecodeUtf8(utf8, i);
    if (c == U'\r') continue;
    if (c == U'\n') {
      BreakParagraph(font, para, fontSize, maxWidth, layout.lines);
      para.clear();
      continue;
    }
    para.push_back(c == U'\t' ? U' ' : c);
  }
  BreakParagraph(font, para, fontSize, maxWidth, layout.lines);
  for (const auto& l : layout.lines) layout.width = std::max(layout.width, l.width);
  // Line spacing affects only the gaps between baselines: three lines count two gaps plus one
  // ascent-to-descent extent.
  layout.height = (layout.lines.size() - 1) * layout.lineHeight + (font.Ascent() - font.Descent()) * fontSize;
  return layout;
}

}  // namespace engine
