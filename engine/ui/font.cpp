/*
 * Measures text from the font file and paints glyphs into atlas textures the first time they are
 * asked for. Metrics are kept per unit of size, so one entry serves all sizes, while each pixel
 * size has its own atlas. GetGlyph finds the atlas, has Reserve make room for a glyph not placed
 * yet, and hands out the texture along with coordinates that fit it. DecodeUtf8 turns a string
 * into the characters these methods take.
 */
#include "engine/ui/font.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/files.hpp"

namespace engine {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 256;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 1;
}  // namespace

struct Font::Impl {
  std::string data;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
};

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  auto data = Files::ReadAll(path);
  if (!data) {
    error = "font file not found: " + path;
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->_impl = std::make_unique<Impl>();
  font->_impl->data = std::move(*data);
  // Taken only now that the string lies in its final place: info keeps this pointer and reads
  // through it as long as the font lives, so data must not change or move afterwards.
  const auto* bytes = reinterpret_cast<const unsigned char*>(font->_impl->data.data());
  int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
  if (font->_impl->data.size() < 12 || offset < 0 || !stbtt_InitFont(&font->_impl->info, bytes, offset)) {
    error = "not a TrueType font: " + path;
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->_impl->info, &ascent, &descent, &gap);
  // One over the units per em: with 2048 units, an advance of 1024 becomes 0.5, which is 20 pixels
  // at size 40.
  float perUnit = stbtt_ScaleForMappingEmToPixels(&font->_impl->info, 1.0f);
  font->_ascent = ascent * perUnit;
  font->_descent = descent * perUnit;
  font->_lineGap = gap * perUnit;
  return font;
}

Font::~Font() = default;

const Font::Metrics& Font::MetricsOf(char32_t c) const {
  auto it = _metrics.find(c);
  if (it != _metrics.end()) return it->second;
  int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(c));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &bearing);
  float perUnit = stbtt_ScaleForMappingEmToPixels(&_impl->info, 1.0f);
  return _metrics.emplace(c, Metrics{glyph, advance * perUnit}).first->second;
}

float Font::Advance(char32_t c) const { return MetricsOf(c).advance; }

float Font::Kerning(char32_t left, char32_t right) const {
  int kern = stbtt_GetGlyphKernAdvance(&_impl->info, MetricsOf(left).glyphIndex, MetricsOf(right).glyphIndex);
  return kern * stbtt_ScaleForMappingEmToPixels(&_impl->info, 1.0f);
}

Font::Atlas& Font::AtlasFor(int pixelSize) {
  auto it = _atlases.find(pixelSize);
  if (it != _atlases.end()) return it->second;
  Atlas& a = _atlases[pixelSize];
  a.texture = NewAtlasTexture(kAtlasStartHeight);
  return a;
}

// Shelf packing: glyphs fill a row left to right; a new row starts below the tallest of the
// last one. The atlas grows downwards when it is full (into a new texture: a texture's size is
// fixed), and starts over past its largest size.
bool Font::Reserve(Atlas& atlas, int w, int h, int& x, int& y) {
  if (w + kPadding > kAtlasWidth || h + kPadding > kAtlasMaxHeight) return false;
  if (atlas.shelfX + w + kPadding > kAtlasWidth) {
    atlas.shelfY += atlas.shelfHeight + kPadding;
    atlas.shelfX = 0;
    atlas.shelfHeight = 0;
  }
  int height = atlas.texture->Height();
  if (atlas.shelfY + h + kPadding > height) {
    while (atlas.shelfY + h + kPadding > height && height * 2 <= kAtlasMaxHeight) height *= 2;
    if (atlas.shelfY + h + kPadding > height) {
      atlas.glyphs.clear();
      atlas.shelfX = atlas.shelfY = atlas.shelfHeight = 0;
      atlas.texture = NewAtlasTexture(atlas.texture->Height());
    } else {
      auto grown = NewAtlasTexture(height);
      const auto& old = atlas.texture->Pixels();
      // Both textures have the same width, so the old pixels fill the first rows and placed glyphs
      // keep their atlasX and atlasY.
      std::copy(old.begin(), old.end(), grown->EditPixels().begin());
      atlas.texture = std::move(grown);
    }
  }
  x = atlas.shelfX;
  y = atlas.shelfY;
  atlas.shelfX += w + kPadding;
  atlas.shelfHeight = std::max(atlas.shelfHeight, h);
  return true;
}

std::shared_ptr<Texture> Font::NewAtlasTexture(int height) {
  // White everywhere; the glyphs' coverage goes into alpha, so the quad's colour shows through.
  std::vector<uint8_t> rgba(static_cast<size_t>(kAtlasWidth) * height * 4, 255);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
  return Texture::Create(kAtlasWidth, height, std::move(rgba));
}

Font::Glyph Font::GetGlyph(char32_t c, int pixelSize) {
  Atlas& atlas = AtlasFor(pixelSize);
  auto it = atlas.glyphs.find(c);
  if (it == atlas.glyphs.end()) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    const int glyph = MetricsOf(c).glyphIndex;
    Placed p{};
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &p.x0, &p.y0, &p.x1, &p.y1);
    const int w = p.x1 - p.x0, h = p.y1 - p.y0;
    if (w > 0 && h > 0) {
      if (!Reserve(atlas, w, h, p.atlasX, p.atlasY)) {
        p.x1 = p.x0;  // too large for any atlas: drawn as nothing
        p.y1 = p.y0;
      } else {
        _coverage.resize(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&_impl->info, _coverage.data(), w, h, w, scale, scale, glyph);
        std::vector<uint8_t>& px = atlas.texture->EditPixels();
        // Only the alpha byte of a pixel is written: column 3 of row 2 lies at (2 * 1024 + 3) * 4
        // + 3 = 8207.
        for (int row = 0; row < h; ++row)
          for (int col = 0; col < w; ++col)
            px[(static_cast<size_t>(p.atlasY + row) * kAtlasWidth + p.atlasX + col) * 4 + 3] =
                _coverage[static_cast<size_t>(row) * w + col];
      }
    }
    // Entered only after Reserve, which may have emptied this map. Glyphs without a bitmap are
    // stored too, so they aren't looked up in the font again.
    it = atlas.glyphs.emplace(c, p).first;
  }
  const Placed& p = it->second;
  // Worked out on each call because growth changes the height but not the places: a glyph at row
  // 128 has v0 = 0.5 in a texture 256 high and 0.25 once it is 512 high. A Glyph returned earlier
  // still holds the old texture, which its coordinates match.
  const float tw = static_cast<float>(atlas.texture->Width()), th = static_cast<float>(atlas.texture->Height());
  Glyph g;
  g.x0 = p.x0;
  g.y0 = p.y0;
  g.x1 = p.x1;
  g.y1 = p.y1;
  g.uv = {p.atlasX / tw, p.atlasY / th, (p.atlasX + p.x1 - p.x0) / tw, (p.atlasY + p.y1 - p.y0) / th};
  g.atlas = atlas.texture;
  return g;
}

char32_t DecodeUtf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  // The lead byte's high bits tell how many bytes follow: 0xC3 >> 5 is 6, so one; 0xE2 >> 4 is 14,
  // so two. A stray continuation byte such as 0xA9 gives -1. The caller must pass i below
  // s.size().
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return b;
  }
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload, five, four or three bits. For 0xC3 0xA9 that leaves 3,
  // and the loop makes (3 << 6) | 0x29 = 0xE9.
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cont = byte(i + k);
    if ((cont & 0xC0) != 0x80) {
      // Stops at the byte that broke the sequence without consuming it, as it may begin a
      // character of its own.
      i += k;
      return 0xFFFD;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  i += extra + 1;
  return c;
}

}  // namespace engine

