#pragma once
// Which colour fields of a component were read from which palette key. The content reader
// records them (a colour lying inside the component itself: a field, or a field of a field such
// as a material's colour; colours in lists are not followed), copies of a tree carry them, and a
// palette switch recolours through them:
//
//   engine.UsePaletteSet("ColourBlindSafe");   // templates and everything in the loaded scenes
//
// A colour that code has changed since (a fade, a tint, a colour of its own) is left alone: the
// switch changes a bound colour only while its red, green and blue are still the key's colour in
// the set it is leaving, and it keeps the colour's alpha.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Component;
class Palette;
class SceneObject;

struct PaletteBinding {
  uint32_t offset;  // bytes from the start of the component's most derived object
  std::string key;  // as written, "@alpha" included
};

class PaletteBindings {
 public:
  // Binds the colour at `offset`, or unbinds it when `key` is empty (a plain colour replaced it).
  void Record(uint32_t offset, const std::string& key);
  const std::vector<PaletteBinding>& All() const { return _bindings; }
  bool Empty() const { return _bindings.empty(); }

 private:
  std::vector<PaletteBinding> _bindings;
};

// Recolours the bound colours of every component of the tree (inactive ones too) from the
// palette's set `fromSet` to the set now in use.
void RecolourTree(SceneObject& root, const Palette& palette, const std::string& fromSet);
// The same for one component.
void RecolourComponent(Component& component, const Palette& palette, const std::string& fromSet);

}  // namespace engine
