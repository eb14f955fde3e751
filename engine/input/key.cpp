/*
 * Keeps one table of key names, indexed by the numeric value of Key. KeyName reads it by index,
 * KeyFromName searches it, and the enum registration at start-up copies it, so all three agree on
 * the names.
 */
#include "engine/input/key.hpp"

#include <array>
#include <vector>

#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {
// The loops rely on Key numbering letters, digits, function keys and the run from Space to
// RightAlt without gaps, in this order: 'C' lands at Key::A + 2. As a local static, the table is
// built on first use, so `g_registered` can read it during static initialization.
const std::array<std::string, static_cast<size_t>(Key::Count)>& Names() {
  static const auto names = [] {
    std::array<std::string, static_cast<size_t>(Key::Count)> n;
    n[0] = "None";
    for (int i = 0; i < 26; ++i) n[static_cast<size_t>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) n[static_cast<size_t>(Key::Alpha0) + i] = "Alpha" + std::to_string(i);
    const char* rest[] = {"Space",      "Return",    "Escape",      "Tab",          "Backspace",
                          "LeftArrow",  "RightArrow", "UpArrow",    "DownArrow",    "LeftShift",
                          "RightShift", "LeftControl", "RightControl", "LeftAlt",   "RightAlt"};
    for (size_t i = 0; i < std::size(rest); ++i) n[static_cast<size_t>(Key::Space) + i] = rest[i];
    for (int i = 0; i < 12; ++i) n[static_cast<size_t>(Key::F1) + i] = "F" + std::to_string(i + 1);
    return n;
  }();
  return names;
}

// Content names key fields by these names.
[[maybe_unused]] const bool g_registered = [] {
  std::vector<std::pair<std::string, int>> pairs;
  for (size_t i = 0; i < Names().size(); ++i) pairs.emplace_back(Names()[i], static_cast<int>(i));
  RegisterEnum<Key>(std::move(pairs));
  return true;
}();
}  // namespace

const std::string& KeyName(Key key) {
  size_t i = static_cast<size_t>(key);
  return i < Names().size() ? Names()[i] : Names()[0];
}

std::optional<Key> KeyFromName(const std::string& name) {
  for (size_t i = 0; i < Names().size(); ++i)
    if (Names()[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
