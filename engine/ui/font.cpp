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

std::unique_ptr<Font> Font::Load(const std::string& path, TextureTable& textures, std::string& error) {
  auto data = Files::ReadAll(path);
  if (!data) {
    error = "font file not found: " + path;
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->_impl = std::make_unique<Impl>();
  font->_impl->data = std::move(*data);
  const auto* bytes = reinterpret_cast<const unsigned char*>(font->_impl->data.data());
  int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
  if (font->_impl->data.size() < 12 || offset < 0 || !stbtt_InitFont(&font->_impl->info, bytes, offset)) {
    error = "not a TrueType font: " + path;
    return nullptr;
  }
  font->_textures = &textures;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->_impl->info, &ascent, &descent, &gap);
  float perUnit = stbtt_ScaleForMappingEmToPixels(&font->_impl->info, 1.0f);
  font->_ascent = ascent * perUnit;
  font->_descent = descent * perUnit;
  font->_lineGap = gap * perUnit;
  return font;
}

Font::~Font() {
  if (_textures)
    for (auto& [size, atlas] : _atlases) _textures->Release(atlas.texture);
}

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
  a.texture = _textures->Create(kAtlasWidth, kAtlasStartHeight, TextureFormat::Alpha8, true);
  return a;
}

// Shelf packing: glyphs fill a row left to right; a new row starts below the tallest of the
// last one. The atlas grows downwards when it is full, and starts over past its largest size.
bool Font::Reserve(Atlas& atlas, int w, int h, int& x, int& y) {
  TextureData* tex = _textures->Find(atlas.texture);
  if (w + kPadding > kAtlasWidth) return false;
  if (atlas.shelfX + w + kPadding > kAtlasWidth) {
    atlas.shelfY += atlas.shelfHeight + kPadding;
    atlas.shelfX = 0;
    atlas.shelfHeight = 0;
  }
  while (atlas.shelfY + h + kPadding > tex->height) {
    if (tex->height * 2 > kAtlasMaxHeight) {
      atlas.glyphs.clear();
      atlas.shelfX = atlas.shelfY = atlas.shelfHeight = 0;
      std::fill(tex->pixels.begin(), tex->pixels.end(), 0);
      if (h + kPadding > tex->height) return false;
      break;
    }
    tex->height *= 2;
    tex->pixels.resize(static_cast<size_t>(kAtlasWidth) * tex->height, 0);
  }
  x = atlas.shelfX;
  y = atlas.shelfY;
  atlas.shelfX += w + kPadding;
  atlas.shelfHeight = std::max(atlas.shelfHeight, h);
  return true;
}

Font::Glyph Font::GetGlyph(char32_t c, int pixelSize) {
  Atlas& atlas = AtlasFor(pixelSize);
  auto it = atlas.glyphs.find(c);
  if (it == atlas.glyphs.end()) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    const int glyph = MetricsOf(c).glyphIndex;
    Placed p{};
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &p.x0, &p.y0, &p.x1, &p.y1);
    int w = p.x1 - p.x0, h = p.y1 - p.y0;
    if (w > 0 && h > 0) {
      if (!Reserve(atlas, w, h, p.atlasX, p.atlasY)) {
        p.x1 = p.x0;  // too large for any atlas: drawn as nothing
        p.y1 = p.y0;
      } else {
        TextureData* tex = _textures->Find(atlas.texture);
        stbtt_MakeGlyphBitmap(&_impl->info, tex->pixels.data() + static_cast<size_t>(p.atlasY) * kAtlasWidth + p.atlasX,
                              w, h, kAtlasWidth, scale, scale, glyph);
        tex->version++;
      }
    }
    it = atlas.glyphs.emplace(c, p).first;
  }
  const Placed& p = it->second;
  const TextureData* tex = _textures->Find(atlas.texture);
  const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
  Glyph g;
  g.x0 = p.x0;
  g.y0 = p.y0;
  g.x1 = p.x1;
  g.y1 = p.y1;
  g.uvTopLeft = {p.atlasX / tw, p.atlasY / th};
  g.uvBottomRight = {(p.atlasX + p.x1 - p.x0) / tw, (p.atlasY + p.y1 - p.y0) / th};
  g.atlas = atlas.texture;
  return g;
}

char32_t DecodeUtf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return b;
  }
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cont = byte(i + k);
    if ((cont & 0xC0) != 0x80) {
      i += k;
      return 0xFFFD;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  i += extra + 1;
  return c;
}

}  // namespace engine

