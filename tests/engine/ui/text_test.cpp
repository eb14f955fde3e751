// Text measurement and line breaks from the bundled font's metrics, headless; placeholders;
// alignment as it reaches the draw list.
#include <gtest/gtest.h>

#include "engine/ui/font.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Text;
using engine::TextAlign;
using testing_support::UiTest;
using Lines = std::vector<std::string>;

namespace {

// The fields argument is spliced in as raw JSON members, so pass them without the surrounding
// braces. The box is always 400 high, and on the fixture's 1080 x 1920 screen one unit is one
// pixel.
std::string TextBox(float width, const std::string& fields) {
  return R"([{"name": "Root", "components": [{"type": "Canvas"}], "children": [
    {"name": "Message", "components": [{"type": "RectTransform", "fields": {"size": [)" +
         std::to_string(width) + R"(, 400]}}, {"type": "Text", "fields": {)" + fields + "}}]}]}]";
}

}  // namespace

TEST_F(UiTest, ALineBreakInTheTextMakesTwoLines) {
  // Inside the raw string, \n is still a backslash and an n; it becomes a line break when the JSON
  // is parsed.
  ASSERT_NE(LoadObjects(TextBox(900, R"("text": "A dog\n has run away!", "fontSize": 60)")), nullptr);
  Text& text = Get<Text>("Message");
  // The space after the break belongs to the second line and must not be trimmed.
  EXPECT_EQ(text.LineTexts(), (Lines{"A dog", " has run away!"}));

  const engine::TextLayout& l = text.Layout();
  const engine::Font* font = Ui().GetFont(Text::kDefaultFont);
  ASSERT_NE(font, nullptr);
  EXPECT_NEAR(l.lineHeight, font->LineHeight() * 60, 1e-3);
  // Two lines span one baseline step, plus the ascent above the first baseline and the descent
  // below the last. The descent is subtracted because it is negative below the baseline.
  EXPECT_NEAR(l.height, l.lineHeight + (font->Ascent() - font->Descent()) * 60, 1e-3);
  EXPECT_GT(l.lines[1].width, l.lines[0].width);
  EXPECT_FLOAT_EQ(l.width, l.lines[1].width);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(UiTest, MeasurementScalesWithTheSizeAndCountsKerning) {
  ASSERT_NE(LoadObjects(TextBox(900, R"("text": "AVA Wave", "fontSize": 40, "wrap": false)")), nullptr);
  Text& text = Get<Text>("Message");
  engine::Vec2 small = text.PreferredSize();
  text.fontSize = 80;
  // Only the field was written in between, so PreferredSize has to notice the new fontSize and not
  // hand back the earlier measurement.
  engine::Vec2 big = text.PreferredSize();
  EXPECT_NEAR(big.x, 2 * small.x, 1e-2);
  EXPECT_NEAR(big.y, 2 * small.y, 1e-2);
  // "AV" kerns tighter in DejaVu Sans than the two advances side by side.
  const engine::Font* f = Ui().GetFont(Text::kDefaultFont);
  // Measuring at size 1 puts the run in the same units as Advance, so the two sides compare
  // directly.
  EXPECT_LT(engine::MeasureRun(*f, U"AV", 1), f->Advance(U'A') + f->Advance(U'V'));
  EXPECT_GT(small.x, 0);
}

// One parameter set: the label becomes part of the test's name, and lines is what LineTexts must
// return for that width and wrap setting.
struct WrapCase {
  const char* label;
  float width;
  bool wrap;
  Lines lines;
};

class TextWrap : public UiTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrap, BreaksAtSpacesToFitTheRectangle) {
  const WrapCase& c = GetParam();
  ASSERT_NE(LoadObjects(TextBox(c.width, std::string(R"("text": "Save twelve dogs today!\nGo", "fontSize": 50, "wrap": )") +
                                             (c.wrap ? "true" : "false"))),
            nullptr);
  Text& text = Get<Text>("Message");
  EXPECT_EQ(text.LineTexts(), c.lines);
  if (!c.wrap) return;
  for (const auto& line : text.Layout().lines) {
    // A line without a space is a single word, which may stick out of the box (at width 60
    // "twelve" does), so only lines that could still have been broken are held to the width.
    if (line.chars.find(U' ') != std::u32string::npos) {
      EXPECT_LE(line.width, c.width + 1e-3);
    }
  }
}

// The same text in four settings. At 420 "dogs" no longer fits after "Save twelve" and moves down,
// and the space at the break is dropped. With wrapping off the width is ignored, but the \n still
// breaks. GoogleTest builds test names from the labels, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Widths, TextWrap,
    ::testing::Values(WrapCase{"wide", 2000, true, {"Save twelve dogs today!", "Go"}},
                      WrapCase{"narrow", 420, true, {"Save twelve", "dogs today!", "Go"}},
                      // A word wider than the box keeps a line of its own rather than being cut.
                      WrapCase{"tooNarrowForAWord", 60, true, {"Save", "twelve", "dogs", "today!", "Go"}},
                      WrapCase{"wrapOff", 60, false, {"Save twelve dogs today!", "Go"}}),
    [](const ::testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.label); });

TEST_F(UiTest, PlaceholdersAreFilledByTheCaller) {
  ASSERT_NE(LoadObjects(TextBox(900, R"("text": "")")), nullptr);
  Text& text = Get<Text>("Message");
  // The number in the braces is the index into the list: {0} takes "3" and {1} takes "8".
  text.SetText("{0}/{1}", {"3", "8"});
  EXPECT_EQ(text.GetText(), "3/8");
  text.SetText("Save {0} dogs!", {"8"});
  // The lines are read straight after SetText, so a layout kept from the earlier text would fail
  // here.
  EXPECT_EQ(text.LineTexts(), (Lines{"Save 8 dogs!"}));
}

TEST_F(UiTest, AlignmentPlacesTheGlyphsInTheRectangle) {
  ASSERT_NE(LoadObjects(TextBox(800, R"("text": "Hi", "fontSize": 100)")), nullptr);
  Text& text = Get<Text>("Message");
  // The box is centered on the screen: (1080 - 800) / 2 = 140 and (1920 - 400) / 2 = 760.
  const engine::Rect box = Get<engine::RectTransform>("Message").ScreenRect();  // 140..940 x 760..1160
  // Sets the alignment, builds the draw list anew and returns the smallest rectangle around all
  // glyph quads, so the checks below see what would be drawn and not just the layout.
  auto glyphBounds = [&](TextAlign a) {
    text.alignment = a;
    const auto& quads = Ui().BuildDrawList().quads;
    // Each glyph is one quad and "Hi" is the only text in the scene.
    EXPECT_EQ(quads.size(), 2u);
    // Starts from the first quad, because growing from an empty rectangle would pull the minimum
    // to the origin. The empty case needs its own branch since EXPECT_EQ does not stop the lambda.
    engine::Rect r = quads.empty() ? engine::Rect{} : quads[0].rect;
    for (const auto& q : quads) {
      r.min = {std::min(r.min.x, q.rect.min.x), std::min(r.min.y, q.rect.min.y)};
      r.max = {std::max(r.max.x, q.rect.max.x), std::max(r.max.y, q.rect.max.y)};
      EXPECT_TRUE(q.texture) << "glyphs come from the atlas";
    }
    return r;
  };
  engine::Rect topLeft = glyphBounds(TextAlign::TopLeft);
  EXPECT_NEAR(topLeft.min.x, box.min.x, 12);
  EXPECT_NEAR(topLeft.max.y, box.max.y, 30);  // cap height sits a little below the ascent
  engine::Rect center = glyphBounds(TextAlign::Center);
  EXPECT_NEAR(center.Center().x, box.Center().x, 6);
  EXPECT_NEAR(center.Center().y, box.Center().y, 20);
  engine::Rect bottomRight = glyphBounds(TextAlign::BottomRight);
  EXPECT_NEAR(bottomRight.max.x, box.max.x, 12);
  EXPECT_GT(bottomRight.min.y, box.min.y);
  EXPECT_LT(bottomRight.min.y, box.min.y + 40);  // the descent stays free below the baseline
}

TEST_F(UiTest, AMissingFontIsOneErrorAndDrawsNothing) {
  ASSERT_NE(LoadObjects(TextBox(800, R"("text": "Hi", "font": "fonts/Nope.ttf")")), nullptr);
  Text& text = Get<Text>("Message");
  EXPECT_EQ(text.LineCount(), 0);
  EXPECT_TRUE(Ui().BuildDrawList().quads.empty());
  // A second build must not log the error again, or a missing font would fill the log frame after
  // frame.
  Ui().BuildDrawList();
  auto errors = log->Messages(engine::LogLevel::Error);
  // Has to be fatal, as errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("fonts/Nope.ttf"), std::string::npos) << errors[0];
}
