#pragma once
// A TrueType font (read with stb_truetype). Metrics come straight from the file and scale
// linearly with the size, so text can be measured headless; glyphs are rasterised on demand
// into one atlas texture per whole pixel size, only when something is drawn.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite_batch.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Font {
 public:
  // Null, with `error` set, when the file is missing or is not a font.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Per unit of font size (the em). Descent is below the baseline, so it is negative.
  float Ascent() const { return _ascent; }
  float Descent() const { return _descent; }
  float LineHeight() const { return _ascent - _descent + _lineGap; }
  float Advance(char32_t c) const;
  float Kerning(char32_t left, char32_t right) const;

  struct Glyph {
    // Pixel box of the bitmap relative to the pen on the baseline, y down (x0, y0 top-left).
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    UvRect uv;                 // the box in the atlas
    std::shared_ptr<Texture> atlas;  // white, the coverage in alpha
  };
  Glyph GetGlyph(char32_t c, int pixelSize);

 private:
  struct Impl;
  struct Metrics {
    int glyphIndex;
    float advance;
  };
  struct Placed {
    int x0, y0, x1, y1;   // bitmap box
    int atlasX, atlasY;   // top-left in the atlas
  };
  struct Atlas {
    std::shared_ptr<Texture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::unordered_map<char32_t, Placed> glyphs;
  };
  Font() = default;
  const Metrics& MetricsOf(char32_t c) const;
  Atlas& AtlasFor(int pixelSize);
  bool Reserve(Atlas& atlas, int w, int h, int& x, int& y);
  static std::shared_ptr<Texture> NewAtlasTexture(int height);

  std::unique_ptr<Impl> _impl;
  float _ascent = 0, _descent = 0, _lineGap = 0;
  mutable std::unordered_map<char32_t, Metrics> _metrics;
  std::unordered_map<int, Atlas> _atlases;
  std::vector<uint8_t> _coverage;  // one glyph's bitmap, reused
};

// Decodes one character of UTF-8 at `i` and moves past it; a malformed byte reads as U+FFFD.
char32_t DecodeUtf8(const std::string& text, size_t& i);

}  // namespace engine
