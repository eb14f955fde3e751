#include "engine/reflect/json_text.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/reflect/json_reader.hpp"

namespace engine {
namespace {

struct ScanProblem {
  size_t offset;
  std::string what;
};

// The first object or list opened beyond the depth limit, or the first NUL byte (which the
// parser takes for the end of the text, so that whatever follows it would be dropped unseen).
// A scan of the text rather than a parser callback: it costs one pass over the bytes and nothing
// is built. It agrees with the parser on every valid prefix; past the first syntax error the
// parser stops anyway.
std::optional<ScanProblem> ScanForProblem(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return ScanProblem{i, "a NUL byte"};
    if (inString) {
      if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\0')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > kMaxJsonDepth)
          return ScanProblem{i, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
        break;
      case ']':
      case '}': depth = std::max(depth - 1, 0); break;
      default: break;
    }
  }
  return std::nullopt;
}

std::string LineAndColumn(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

void AppendUtf8(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

namespace {

// The path of the first value that the writer would change or refuse, and why.
std::optional<std::pair<std::string, std::string>> FirstUnwritable(const Json& v, const std::string& path) {
  switch (v.type()) {
    case Json::value_t::number_float:
      if (!std::isfinite(v.get<double>())) return std::pair{path, "not a finite number: NaN and infinity cannot be written"};
      return std::nullopt;
    case Json::value_t::string:
      if (!IsValidUtf8(v.get_ref<const std::string&>())) return std::pair{path, "text that is not valid UTF-8"};
      return std::nullopt;
    case Json::value_t::array:
      for (size_t i = 0; i < v.size(); ++i)
        if (auto bad = FirstUnwritable(v[i], path + "[" + std::to_string(i) + "]")) return bad;
      return std::nullopt;
    case Json::value_t::object:
      for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string member = path.empty() ? it.key() : path + "." + it.key();
        if (!IsValidUtf8(it.key())) return std::pair{member, "a member name that is not valid UTF-8"};
        if (auto bad = FirstUnwritable(it.value(), member)) return bad;
      }
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace

void FreeJson(Json& value) noexcept {
  if (auto* array = value.get_ptr<Json::array_t*>()) {
    for (Json& item : *array) FreeJson(item);
    array->clear();
  } else if (auto* object = value.get_ptr<Json::object_t*>()) {
    for (auto& member : *object) FreeJson(member.second);
    object->clear();
  }
}

Json ParseJson(std::string_view text, const std::string& file) {
  // Well-formed text, all our content, takes the quick reader; the rest goes to the library for
  // its findings.
  if (Json quick; ReadWellFormedJson(text, quick)) return quick;
  if (auto problem = ScanForProblem(text))
    throw ContentError(file, "", "malformed JSON: " + problem->what + " at " + LineAndColumn(text, problem->offset));
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Parse errors, and numbers too large for a double (1e400), which the library reports apart.
    throw ContentError(file, "", std::string("malformed JSON: ") + e.what());
  }
}

std::string WriteJson(const Json& value, const std::string& file, int indent) {
  if (auto bad = FirstUnwritable(value, "")) throw ContentError(file, bad->first, bad->second);
  return value.dump(indent);
}

std::string DumpJsonLenient(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
