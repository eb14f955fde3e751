#pragma once
// A text element: a TrueType font from content (the bundled DejaVu Sans by default), a size in
// reference units, the element's colour, alignment inside the element's rectangle and line
// breaks ("\n", and wrapping at spaces to the rectangle's width unless `wrap` is off).
//
//   {"type": "Text", "fields": {"text": "Save {0} dogs!", "fontSize": 72, "alignment": "Center"}}
//
// Placeholders are filled by the caller: SetText("Save {0} dogs!", {"8"}).
//
// With the canvas' larger text on (UiModule::SetTextScale) a text grows as far as its rectangle
// lets it, so a layout made for the authored sizes still holds.
//
// A plate (a rounded card behind the laid-out lines, not the whole rectangle) makes short
// messages readable over the game; it is part of the text, so disabling the text hides it too:
//
//   "plateColor": "#FFF8ECF2", "platePadding": [56, 28], "plateCornerRadius": 48
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

class Font;

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
 public:
  static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

  std::string text;
  std::string font = kDefaultFont;  // path below content/
  float fontSize = 48;
  TextAlign alignment = TextAlign::TopLeft;
  float lineSpacing = 1;
  bool wrap = true;
  // Clear (the default) draws no plate; the shadow lies under it, shifted by its offset.
  Color plateColor = Color::Clear();
  Vec2 platePadding{48, 24};
  float plateCornerRadius = 48;
  Color plateShadowColor = Color::Clear();
  Vec2 plateShadowOffset{0, -12};

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  // Fills {0}, {1}, ... of the pattern with the arguments in order.
  void SetText(std::string_view pattern, const std::vector<std::string>& args);

  // The size the text is drawn at: `fontSize` times the canvas' text scale (larger text), brought
  // down as far as the text needs to fit the element's rectangle, never below `fontSize`.
  float DrawnFontSize() const;

  // The lines as they are drawn in the element's current rectangle.
  const TextLayout& Layout() const;
  int LineCount() const { return static_cast<int>(Layout().lines.size()); }
  std::vector<std::string> LineTexts() const;
  // Lines and size for a given width to wrap to (<= 0: only "\n" breaks).
  TextLayout Measure(float maxWidth) const;
  // Width and height of the text without wrapping, in reference units.
  Vec2 PreferredSize() const;

  void AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const override;

 private:
  void AppendPlate(DrawListBuilder& out, const UiPlacement& placement, const TextLayout& layout, float top) const;
  const Font* ResolveFont() const;
  const TextLayout& LayoutFor(Vec2 rectSize) const;
  TextLayout MeasureAt(float size, float maxWidth) const;

  struct CacheKey {
    std::string text, font;
    float fontSize = -1, lineSpacing = 0, maxWidth = 0, scale = 1, rectHeight = 0;
  };
  mutable float _drawnSize = 0;
  mutable CacheKey _cacheKey;
  mutable TextLayout _cache;
};

}  // namespace engine
