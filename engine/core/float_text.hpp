#pragma once
// Floats to and from text without the locale: std::to_chars / std::from_chars where the standard
// library has them for floating point, and a round-trip through the C library where it does not
// (libc++ of the browser build).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole of `text` as a plain decimal float ("0.5", "1e-3"), or nothing.
std::optional<float> ParseFloat(std::string_view text);
// The shortest decimal text that reads back as the same value.
std::string ShortestText(float value);
std::string ShortestText(double value);
// The value of the float's shortest decimal form, so 0.1f reads as 0.1 rather than 0.10000000149011612.
double ShortestDecimal(float value);

}  // namespace engine
