/*
 * Keeps texture records in a map under ids drawn from a rising counter, and reports removals to
 * the listener.
 */
#include "engine/ui/texture.hpp"

namespace engine {

TextureId TextureTable::Create(int width, int height, TextureFormat format, bool keepPixels) {
  TextureId id{_next++};
  TextureData& t = _textures[id.value];
  t.width = width;
  t.height = height;
  t.format = format;
  // Starts zeroed: a 2 by 3 Rgba8 texture holds 24 bytes, an Alpha8 one 6.
  if (keepPixels) t.pixels.assign(static_cast<size_t>(width) * height * (format == TextureFormat::Rgba8 ? 4 : 1), 0);
  t.version = 1;
  return id;
}

TextureData* TextureTable::Find(TextureId id) {
  auto it = _textures.find(id.value);
  return it == _textures.end() ? nullptr : &it->second;
}

const TextureData* TextureTable::Find(TextureId id) const {
  auto it = _textures.find(id.value);
  return it == _textures.end() ? nullptr : &it->second;
}

void TextureTable::Release(TextureId id) {
  // Erasing an unknown id returns zero, so a repeated release does not notify again.
  if (_textures.erase(id.value) && _onRelease) _onRelease(id);
}

}  // namespace engine
