/*
 * Remembers which colour fields came from which palette key, and rewrites those fields after a
 * change of set. The palette must already be on the new set, with fromSet naming the one before,
 * because the old colour is compared with the field before it is replaced.
 */
#include "engine/core/palette_bindings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/palette.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

void PaletteBindings::Record(uint32_t offset, const std::string& key) {
  auto it = std::find_if(_bindings.begin(), _bindings.end(), [&](const PaletteBinding& b) { return b.offset == offset; });
  // An empty key forgets the field; otherwise each offset keeps one key, the latest.
  if (key.empty()) {
    if (it != _bindings.end()) _bindings.erase(it);
  } else if (it != _bindings.end()) {
    it->key = key;
  } else {
    _bindings.push_back({offset, key});
  }
}

namespace {
bool SameHue(const Color& a, const Color& b) {
  constexpr float kEps = 1e-4f;
  return std::fabs(a.r - b.r) < kEps && std::fabs(a.g - b.g) < kEps && std::fabs(a.b - b.b) < kEps;
}
}  // namespace

void RecolourComponent(Component& component, const Palette& palette, const std::string& fromSet) {
  const PaletteBindings& bindings = component.PaletteColours();
  if (bindings.Empty()) return;
  // dynamic_cast to void* gives the start of the complete object, which the offsets are added to.
  auto* base = static_cast<unsigned char*>(dynamic_cast<void*>(&component));
  for (const PaletteBinding& b : bindings.All()) {
    auto was = palette.FindIn(fromSet, b.key);
    auto now = palette.Find(b.key);
    if (!was || !now) continue;
    auto* colour = reinterpret_cast<Color*>(base + b.offset);
    // A field that no longer shows the old colour was changed since, so it is left alone. Alpha is
    // neither compared nor overwritten.
    if (!SameHue(*colour, *was)) continue;
    colour->r = now->r;
    colour->g = now->g;
    colour->b = now->b;
  }
}

void RecolourTree(SceneObject& root, const Palette& palette, const std::string& fromSet) {
  std::vector<SceneObject*> open{&root};
  while (!open.empty()) {
    SceneObject* o = open.back();
    open.pop_back();
    for (auto& c : o->Components()) RecolourComponent(*c, palette, fromSet);
    for (auto& child : o->Children()) open.push_back(child.get());
  }
}

}  // namespace engine
