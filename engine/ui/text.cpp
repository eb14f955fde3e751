/*
 * Draws a text element as an optional plate followed by one textured quad per visible glyph.
 * Drawing and the layout queries share one cached layout, which is rebuilt when a compared input
 * changes and which also settles the drawn font size. That size must therefore be read after the
 * layout has been requested. Glyph positions are computed in local units with y up and only then
 * mapped to screen pixels.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/reflect/json_text.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_module.hpp"

namespace engine {

PAWTRAIL_REFLECT(engine::Text, "Text") {
  // The numbers must follow the enum's order, because drawing derives column and row from them by
  // arithmetic.
  engine::RegisterEnum<TextAlign>({{"TopLeft", 0},
                                   {"Top", 1},
                                   {"TopRight", 2},
                                   {"Left", 3},
                                   {"Center", 4},
                                   {"Right", 5},
                                   {"BottomLeft", 6},
                                   {"Bottom", 7},
                                   {"BottomRight", 8}});
  t.Base<Graphic>();
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("wrap", &Text::wrap);
  t.Field("plateColor", &Text::plateColor);
  t.Field("platePadding", &Text::platePadding);
  t.Field("plateCornerRadius", &Text::plateCornerRadius);
  t.Field("plateShadowColor", &Text::plateShadowColor);
  t.Field("plateShadowOffset", &Text::plateShadowOffset);
}

void Text::SetText(std::string_view pattern, const std::vector<std::string>& args) { text = Format(pattern, args); }

const Font* Text::ResolveFont() const { return UiModule::Get().GetFont(font); }

TextLayout Text::Measure(float maxWidth) const { return MeasureAt(fontSize, maxWidth); }

TextLayout Text::MeasureAt(float size, float maxWidth) const {
  const Font* f = ResolveFont();
  // Without a font the layout is empty: no lines and zero sizes.
  return f ? LayOutText(*f, text, size, lineSpacing, maxWidth) : TextLayout{};
}

namespace {
// Whether a layout lies inside a rectangle; a rectangle of no height (a text sized by code) takes any.
bool Fits(const TextLayout& layout, Vec2 rect) {
  constexpr float kSlack = 0.5f;
  if (rect.y > 0 && layout.height > rect.y + kSlack) return false;
  // A width of zero or less sets no limit, like the height above.
  return rect.x <= 0 || layout.width <= rect.x + kSlack;
}
}  // namespace

const TextLayout& Text::LayoutFor(Vec2 rect) const {
  // Zero tells the layout to break only at newlines, which covers both wrapping turned off and a
  // rectangle without width.
  const float maxWidth = wrap ? std::max(rect.x, 0.0f) : 0.0f;
  const float scale = UiModule::Get().TextScale();
  // Compared in place: building a key would copy the strings every frame.
  const CacheKey& k = _cacheKey;
  if (k.text != text || k.font != font || k.fontSize != fontSize || k.lineSpacing != lineSpacing ||
      k.maxWidth != maxWidth || k.scale != scale || (scale > 1 && k.rectHeight != rect.y)) {
    // Larger text: the largest size, in steps of a twentieth of the way, that still fits.
    _drawnSize = fontSize;
    // The authored size is laid out first and stays as the result when no larger step fits.
    _cache = Measure(maxWidth);
    if (scale > 1 && !text.empty()) {
      constexpr int kSteps = 20;
      for (int i = kSteps; i > 0; --i) {
        // With fontSize 48 and scale 1.5 the loop tries 72, then 70.8, and so on down to 49.2; the
        // first that fits wins.
        const float size = fontSize * (1 + (scale - 1) * static_cast<float>(i) / kSteps);
        TextLayout larger = MeasureAt(size, maxWidth);
        if (Fits(larger, rect)) {
          _drawnSize = size;
          _cache = std::move(larger);
          break;
        }
      }
    }
    _cacheKey = {text, font, fontSize, lineSpacing, maxWidth, scale, rect.y};
  }
  return _cache;
}

float Text::DrawnFontSize() const {
  // Called for its side effect: it brings the drawn size up to date before it is read.
  Layout();
  return _drawnSize;
}

const TextLayout& Text::Layout() const {
  auto placement = UiLayout::PlacementOf(sceneObject());
  // An element without a placement is laid out in a zero rectangle, so it does not wrap and
  // accepts the full text scale.
  return LayoutFor(placement ? Vec2{placement->rect.Width(), placement->rect.Height()} : Vec2{});
}

std::vector<std::string> Text::LineTexts() const {
  std::vector<std::string> out;
  for (const auto& line : Layout().lines) {
    std::string s;
    for (char32_t c : line.chars) AppendUtf8(s, c);
    out.push_back(std::move(s));
  }
  return out;
}

Vec2 Text::PreferredSize() const {
  // Measured at the authored size; the larger text scale is not applied here.
  TextLayout l = Measure(0);
  return {l.width, l.height};
}

void Text::AppendDraw(DrawListBuilder& out, const UiPlacement& placement) const {
  Font* f = out.Module().GetFont(font);
  if (!f || text.empty()) return;
  const Rect& r = placement.rect;
  const TextLayout& layout = LayoutFor({r.Width(), r.Height()});
  // Valid only after the layout call above, which may change it.
  const float size = _drawnSize;
  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 top, 1 middle, 2 bottom
  // The y axis points up, so text hangs down from here. In a rectangle from 0 to 100 with a layout
  // 40 high, top is 100, 70 or 40 for the three rows.
  const float top = row == 0 ? r.max.y : row == 1 ? r.Center().y + layout.height * 0.5f : r.min.y + layout.height;

  AppendPlate(out, placement, layout, top);

  // Glyphs are rasterised for the surface's pixel size; transform scales (a punch) stretch them.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(size * placement.canvasScale)));
  // Converts glyph pixels back to local units and absorbs the rounding of the pixel size: size 30
  // at canvas scale 0.75 rasterises at 23 pixels, about 1.304 units each.
  const float unitsPerPixel = size / static_cast<float>(pixelSize);
  const Color c = DrawColor();

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    const float baseline = top - layout.ascent - static_cast<float>(i) * layout.lineHeight;
    float pen = column == 0 ? r.min.x : column == 1 ? r.Center().x - line.width * 0.5f : r.max.x - line.width;
    for (size_t k = 0; k < line.chars.size(); ++k) {
      char32_t ch = line.chars[k];
      if (k > 0) pen += f->Kerning(line.chars[k - 1], ch) * size;
      Font::Glyph g = f->GetGlyph(ch, pixelSize);
      // A glyph with an empty box adds no quad but still moves the pen below.
      if (g.x1 > g.x0 && g.y1 > g.y0) {
        // Glyph boxes count y downwards from the baseline, so y1 is the bottom edge and gives the
        // lower corner.
        Vec2 a = placement.ToScreen({pen + g.x0 * unitsPerPixel, baseline - g.y1 * unitsPerPixel});
        Vec2 b = placement.ToScreen({pen + g.x1 * unitsPerPixel, baseline - g.y0 * unitsPerPixel});
        // Whole pixels keep the glyphs sharp.
        Vec2 snapped{std::round(a.x), std::round(a.y)};
        UiQuad q;
        // Only the corner is rounded; the quad keeps its exact size.
        q.rect = {snapped, snapped + (b - a)};
        q.uv = g.uv;
        q.color = c;
        q.texture = std::move(g.atlas);
        out.Add(q);
      }
      // The pen stays unrounded, so snapping one glyph does not shift the next.
      pen += f->Advance(ch) * size;
    }
  }
}

// Adds the card, with its shadow first, before the glyphs so that they come later in the list. A
// clear plate colour skips the shadow as well.
void Text::AppendPlate(DrawListBuilder& out, const UiPlacement& placement, const TextLayout& layout, float top) const {
  if (plateColor.a <= 0 || layout.lines.empty()) return;
  const Rect& r = placement.rect;
  const int column = static_cast<int>(alignment) % 3;
  float width = 0;
  for (const TextLine& line : layout.lines) width = std::max(width, line.width);
  // Follows the same column rule as the glyphs but for the widest line, so the card spans them
  // all.
  const float left = column == 0 ? r.min.x : column == 1 ? r.Center().x - width * 0.5f : r.max.x - width;
  const Rect local{{left - platePadding.x, top - layout.height - platePadding.y},
                   {left + width + platePadding.x, top + platePadding.y}};
  UiQuad plate;
  plate.rect = Rect{placement.ToScreen(local.min), placement.ToScreen(local.max)}.Normalized();
  const float pixels = plateCornerRadius * std::min(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
  plate.cornerRadius = std::clamp(pixels, 0.0f, std::min(plate.rect.Width(), plate.rect.Height()) * 0.5f);
  const Color tint = Tint();
  if (plateShadowColor.a > 0) {
    UiQuad shadow = plate;
    // The offset scales with the element: the default -12 at scale 2 drops the shadow by 24
    // pixels.
    const Vec2 shift{plateShadowOffset.x * placement.scale.x, plateShadowOffset.y * placement.scale.y};
    shadow.rect = {plate.rect.min + shift, plate.rect.max + shift};
    shadow.color = {plateShadowColor.r * tint.r, plateShadowColor.g * tint.g, plateShadowColor.b * tint.b,
                    plateShadowColor.a * tint.a};
    out.Add(shadow);
  }
  // Multiplied by the tint alone, so a button's look reaches the plate while the text's own colour
  // does not.
  plate.color = {plateColor.r * tint.r, plateColor.g * tint.g, plateColor.b * tint.b, plateColor.a * tint.a};
  out.Add(plate);
}

}  // namespace engine
