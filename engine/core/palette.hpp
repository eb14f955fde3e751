#pragma once
// The game's colours by name. Content writes a colour either as "#rrggbb[aa]" or as a palette
// key ("lawn", or "lawn@0.5" for that colour at half alpha), so the whole game is recoloured in
// content/Palette.json alone. Keys resolve while a file is read; what is saved at run time is
// always the plain colour, never the key.
//
// Besides its base colours a palette has named sets, each giving other colours for some keys
// (a colour-blind-safe set, say). One set is in use at a time; keys it does not name keep the base
// colour. Content remembers which colour fields came from which key (palette_bindings.hpp), so a
// switch recolours what is already built: Engine::UsePaletteSet.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// "#rrggbb" or "#rrggbbaa"; nothing for any other text.
std::optional<Color> ParseHexColour(std::string_view text);

class Palette {
 public:
  // A base colour.
  void Set(const std::string& key, Color c) { _colours[key] = c; }
  // A colour of a named set; the key must have a base colour too (the reader checks).
  void SetInSet(const std::string& set, const std::string& key, Color c) { _sets[set][key] = c; }
  // Switches to a named set, or back to the base colours with "". False (and no change) for a
  // set the palette does not have.
  bool UseSet(const std::string& set);
  const std::string& ActiveSet() const { return _active; }
  bool HasSet(const std::string& set) const { return set.empty() || _sets.count(set) > 0; }
  std::vector<std::string> SetNames() const;

  // A key, optionally with "@alpha" (0 to 1), in the set in use; nothing when the key is unknown
  // or the alpha bad.
  std::optional<Color> Find(std::string_view keyWithAlpha) const { return FindIn(_active, keyWithAlpha); }
  // The same in a given set ("" for the base colours).
  std::optional<Color> FindIn(const std::string& set, std::string_view keyWithAlpha) const;
  bool Empty() const { return _colours.empty(); }
  // Every base key, in no particular order.
  std::vector<std::string> Keys() const;

 private:
  std::unordered_map<std::string, Color> _colours;
  std::unordered_map<std::string, std::unordered_map<std::string, Color>> _sets;
  std::string _active;
};

}  // namespace engine
