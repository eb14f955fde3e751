#pragma once
// Textures the interface draws: font atlases (pixels kept here, uploaded by the drawing pass when
// their version changes) and screen captures (pixels only on the graphics side). A TextureId is
// an opaque number; 0 is none, and an id is never reused, so a stale id finds nothing.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

struct TextureId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const TextureId&) const = default;
};

enum class TextureFormat : uint8_t {
  Alpha8,  // one byte per texel: coverage; drawn as the quad's colour with that alpha
  Rgba8,
};

struct TextureData {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::Rgba8;
  // Rows from the top row down; empty for textures that live only on the graphics side.
  std::vector<uint8_t> pixels;
  // Changes whenever `pixels` change, so the drawing pass knows when to upload again.
  uint64_t version = 0;
};

class TextureTable {
 public:
  TextureId Create(int width, int height, TextureFormat format, bool keepPixels);
  TextureData* Find(TextureId id);
  const TextureData* Find(TextureId id) const;
  // Frees the texture; the release listener hears of it (the drawing pass drops its copy).
  void Release(TextureId id);
  size_t Count() const { return _textures.size(); }
  void SetReleaseListener(std::function<void(TextureId)> listener) { _onRelease = std::move(listener); }

 private:
  std::unordered_map<uint32_t, TextureData> _textures;
  uint32_t _next = 1;
  std::function<void(TextureId)> _onRelease;
};

}  // namespace engine
