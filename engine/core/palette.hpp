#pragma once
// The game's colours by name. Content writes a colour either as "#rrggbb[aa]" or as a palette
// key ("lawn", or "lawn@0.5" for that colour at half alpha), so the whole game is recoloured in
// content/Palette.json alone. Keys resolve while a file is read: what is saved at run time is
// always the plain colour, never the key.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"

namespace engine {

// "#rrggbb" or "#rrggbbaa"; nothing for any other text.
std::optional<Color> ParseHexColour(std::string_view text);

class Palette {
 public:
  void Set(const std::string& key, Color c) { _colours[key] = c; }
  // A key, optionally with "@alpha" (0 to 1); nothing when the key is unknown or the alpha bad.
  std::optional<Color> Find(std::string_view keyWithAlpha) const;
  bool Empty() const { return _colours.empty(); }

 private:
  std::unordered_map<std::string, Color> _colours;
};

}  // namespace engine
