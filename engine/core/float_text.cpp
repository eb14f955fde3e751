/*
 * Converts floats to and from text through C library calls on libc++ before 17 and through
 * std::to_chars and std::from_chars elsewhere, chosen at compile time.
 */
#include "engine/core/float_text.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000

std::optional<float> ParseFloat(std::string_view text) {
  // from_chars takes no sign but '-', no spaces, no hexadecimal and no words such as "inf".
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return std::nullopt;
  // The loop lets '+' through for exponents such as "1e+5"; a leading one is refused, as
  // from_chars does.
  if (text[0] == '+') return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const float v = std::strtof(copy.c_str(), &end);
  // strtof stops at the first character it can't use, so "1-2" leaves a tail and is rejected.
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return v;
}

std::string ShortestText(float value) {
  char text[32];
  // Nine significant digits restore any finite float, while 0.1f already stops at one. NaN never
  // compares equal, so it runs through all nine.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

std::string ShortestText(double value) {
  char text[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

#else

std::optional<float> ParseFloat(std::string_view text) {
  float v = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A valid prefix is not enough: "1.5x" yields 1.5 but leaves end short.
  if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string ShortestText(float value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string ShortestText(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

#endif

double ShortestDecimal(float value) { return std::strtod(ShortestText(value).c_str(), nullptr); }

}  // namespace engine
