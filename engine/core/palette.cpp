/*
 * Turns colour text into Color values and looks up palette keys. A lookup splits off any alpha,
 * finds the base colour, lets the chosen set override it and applies the alpha last. Bad text
 * gives an empty result, not a default colour.
 */
#include "engine/core/palette.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/float_text.hpp"

namespace engine {

std::optional<Color> ParseHexColour(std::string_view s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  float channel[4] = {1, 1, 1, 1};
  // Runs three times for 7 characters and four times for 9; without the fourth, alpha keeps its 1.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned v = 0;
    const char* first = s.data() + 1 + i * 2;
    auto [end, err] = std::from_chars(first, first + 2, v, 16);
    // from_chars stops at the first non-hex character, so "4g" would otherwise pass as 4.
    if (err != std::errc() || end != first + 2) return std::nullopt;
    channel[i] = static_cast<float>(v) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], channel[3]};
}

bool Palette::UseSet(const std::string& set) {
  if (!HasSet(set)) return false;
  _active = set;
  return true;
}

std::vector<std::string> Palette::SetNames() const {
  std::vector<std::string> names;
  for (const auto& [name, colours] : _sets) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Palette::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, colour] : _colours) keys.push_back(key);
  return keys;
}

std::optional<Color> Palette::FindIn(const std::string& set, std::string_view text) const {
  std::string_view key = text;
  std::optional<float> alpha;
  if (size_t at = text.find('@'); at != std::string_view::npos) {
    key = text.substr(0, at);
    std::string_view a = text.substr(at + 1);
    const std::optional<float> v = ParseFloat(a);
    // Written as a negated range so that NaN is refused too.
    if (!v || !(*v >= 0 && *v <= 1)) return std::nullopt;
    alpha = v;
  }
  const std::string name(key);
  auto it = _colours.find(name);
  if (it == _colours.end()) return std::nullopt;
  Color c = it->second;
  // An unknown set, or one without this key, leaves the base colour.
  if (!set.empty())
    if (auto s = _sets.find(set); s != _sets.end())
      if (auto o = s->second.find(name); o != s->second.end()) c = o->second;
  if (alpha) c.a = *alpha;
  return c;
}

}  // namespace engine
