#pragma once
// JSON text in and out for every file the game reads or writes. Reading limits the nesting depth
// before anything is built: copying or walking a value nested tens of thousands deep overflows the
// stack, and no file of ours comes near the limit. Writing refuses what reading would refuse, so
// a file we write can always be read back.
#include <string>
#include <string_view>

#include "engine/reflect/type_registry.hpp"

namespace engine {

// Objects and lists nested deeper than this make a file malformed.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`. Every failure (bad syntax, a NUL byte, a number beyond a double, invalid UTF-8,
// nesting beyond kMaxJsonDepth) throws ContentError naming `file`, with a reason that starts with
// "malformed JSON: ".
Json ParseJson(std::string_view text, const std::string& file);

// Empties `value` from its leaves up, to free a parsed document: the library's own destructor
// moves every value of a tree through a list on the heap first, which cost a third of what
// reading the text did. Nesting is bounded by the parser's limit.
void FreeJson(Json& value) noexcept;

// The text of `value`, compact (indent < 0) or indented. Throws ContentError naming `file` and
// the member path when a number is not finite (it would be written as null) or a string is not
// valid UTF-8.
std::string WriteJson(const Json& value, const std::string& file, int indent = -1);

// The rule the parser applies to text: shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Appends code point `cp` (at most U+10FFFF) to `s` in UTF-8.
void AppendUtf8(std::string& s, char32_t cp);

// For logs and other text that must never fail: invalid UTF-8 is replaced by U+FFFD.
std::string DumpJsonLenient(const nlohmann::ordered_json& value);

}  // namespace engine
