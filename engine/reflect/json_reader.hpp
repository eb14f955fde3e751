#pragma once
// A quick reader of well-formed JSON text, for the content files read at every start-up. It builds
// the very value the library's parser builds (the same types, numbers, member order, and the last
// of two equal keys in the first one's place) at a fraction of its cost, and it takes only text it
// is sure of: anything else (a syntax error, a number beyond a double or below its range, invalid
// UTF-8, a byte order mark, nesting beyond kMaxJsonDepth) makes it give up, so that ParseJson
// hands that text to the library, which reports it as it always has.
#include <string_view>

#include "engine/reflect/type_registry.hpp"

namespace engine {

// True, and `out` holds the value, when `text` is one JSON value with nothing but white space
// around it; false otherwise (`out` is then unspecified).
bool ReadWellFormedJson(std::string_view text, Json& out);

}  // namespace engine
