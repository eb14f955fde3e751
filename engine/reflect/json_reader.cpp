#include "engine/reflect/json_reader.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/json_text.hpp"

namespace engine {
namespace {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;

// The eight bytes at `p` with the first one lowest, whatever the machine's byte order.
uint64_t EightBytes(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  w = __builtin_bswap64(w);
#endif
  return w;
}

// The place of the first byte of a word with a bit set (the word is not 0).
size_t FirstSet(uint64_t w) { return static_cast<size_t>(__builtin_ctzll(w)) / 8; }

// The high bit of each byte of a word that ends a string's plain run: a quote, a backslash, a
// control character, or a byte beyond ASCII. The usual tests for a zero byte and for a byte
// below a bound can also mark bytes after a true one (through the borrow), never before it, so
// the first byte marked is always right.
uint64_t PlainRunEnds(uint64_t w) {
  const uint64_t quote = w ^ (kOnes * '"'), backslash = w ^ (kOnes * '\\');
  const uint64_t ends = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((w - kOnes * 0x20) & ~w) | w;
  return ends & kHighs;
}

// One pass over the bytes with a pointer, the value built in place. The library's lexer reads a
// character at a time through an adapter and copies every token into a buffer first, which is
// where its time went (about 140 instructions a byte of content).
class Reader {
 public:
  explicit Reader(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out)) return false;
    SkipSpace();
    return _p == _end;
  }

 private:
  // Most white space is one space after a colon or a comma; the rest is a line break and the
  // indentation after it, whose spaces are taken eight bytes at a time.
  void SkipSpace() {
    while (_p != _end) {
      const char c = *_p;
      if (c == ' ') {
        ++_p;
        if (_p == _end || *_p != ' ') continue;
        while (_end - _p >= 8) {
          if (const uint64_t others = EightBytes(_p) ^ (kOnes * ' ')) {
            _p += FirstSet(others);
            break;
          }
          _p += 8;
        }
        continue;
      }
      if (c != '\n' && c != '\r' && c != '\t') return;
      ++_p;
    }
  }

  bool Value(Json& out) {
    if (_p == _end) return false;
    switch (*_p) {
      case '{': return Object(out);
      case '[': return Array(out);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': return Word("true", out, Json(true));
      case 'f': return Word("false", out, Json(false));
      case 'n': return Word("null", out, Json(nullptr));
      default: return Number(out);
    }
  }

  bool Word(std::string_view word, Json& out, Json value) {
    if (static_cast<size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word) return false;
    _p += word.size();
    out = std::move(value);
    return true;
  }

  // The items of an object or an array, from its opening bracket to `close`.
  template <typename ReadItem>
  bool Items(char close, ReadItem readItem) {
    if (++_depth > kMaxJsonDepth) return false;
    ++_p;
    SkipSpace();
    if (_p == _end || *_p != close) {
      for (;;) {
        if (!readItem()) return false;
        SkipSpace();
        if (_p == _end) return false;
        if (*_p == close) break;
        if (*_p != ',') return false;
        ++_p;
        SkipSpace();
      }
    }
    ++_p;
    --_depth;
    return true;
  }

  // An object's members and an array's items gather in a list kept for their depth and move into
  // a container of their exact size at the end: filled one at a time, the containers grew
  // through several copies, an object's keys copied at each.
  template <typename Item>
  static std::vector<Item>& Gathering(std::vector<std::vector<Item>>& lists, int depth) {
    if (lists.size() <= static_cast<size_t>(depth)) lists.resize(static_cast<size_t>(depth) + 1);
    return lists[static_cast<size_t>(depth)];
  }

  bool Object(Json& out) {
    const int depth = _depth;
    const bool read = Items('}', [&] {
      if (_p == _end || *_p != '"') return false;
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (_p == _end || *_p != ':') return false;
      ++_p;
      SkipSpace();
      // A key given twice keeps its first place and takes the later value, as with the library.
      // The value is read in place: deeper values gather in lists of their own, so this list's
      // items stay where they are meanwhile.
      auto& members = Gathering(_members, depth);
      Json* slot = nullptr;
      for (auto& m : members)
        if (m.first == key) slot = &m.second;
      if (!slot) slot = &members.emplace_back(std::move(key), Json()).second;
      return Value(*slot);
    });
    if (!read) return false;
    auto& members = Gathering(_members, depth);
    out = Json(Json::value_t::object);
    auto& object = *out.get_ptr<Json::object_t*>();
    object.reserve(members.size());
    for (auto& [key, value] : members) object.emplace_back(std::move(key), std::move(value));
    members.clear();
    return true;
  }

  // Most arrays of content are a position, a rotation or a colour.
  static constexpr size_t kArrayStart = 4;

  bool Array(Json& out) {
    const int depth = _depth;
    const bool read = Items(']', [&] {
      return Value(Gathering(_items, depth).emplace_back());
    });
    if (!read) return false;
    // The list is the array: it moves over whole, and the next array at this depth starts a new one.
    auto& items = Gathering(_items, depth);
    out = Json(Json::value_t::array);
    *out.get_ptr<Json::array_t*>() = std::move(items);
    items = {};
    items.reserve(kArrayStart);
    return true;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u"; -1 when they are not there.
  int32_t CodeUnit() {
    if (_end - _p < 4) return -1;
    int32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = Hex(_p[i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    _p += 4;
    return unit;
  }

  bool Escape(std::string& s) {
    if (_p == _end) return false;
    const char c = *_p++;
    switch (c) {
      case '"': s += '"'; return true;
      case '\\': s += '\\'; return true;
      case '/': s += '/'; return true;
      case 'b': s += '\b'; return true;
      case 'f': s += '\f'; return true;
      case 'n': s += '\n'; return true;
      case 'r': s += '\r'; return true;
      case 't': s += '\t'; return true;
      case 'u': {
        const int32_t unit = CodeUnit();
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
          AppendUtf8(s, static_cast<char32_t>(unit));
          return true;
        }
        // A high surrogate stands only before a low one.
        if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
        _p += 2;
        const int32_t low = CodeUnit();
        if (low < 0xDC00 || low > 0xDFFF) return false;
        AppendUtf8(s, 0x10000u + ((static_cast<char32_t>(unit) - 0xD800u) << 10) + (static_cast<char32_t>(low) - 0xDC00u));
        return true;
      }
      default: return false;
    }
  }

  // At the opening quote; `s` is empty.
  bool String(std::string& s) {
    ++_p;
    bool beyondAscii = false;
    for (;;) {
      const char* run = _p;
      while (_end - _p >= 8) {
        if (const uint64_t ends = PlainRunEnds(EightBytes(_p))) {
          _p += FirstSet(ends);
          break;
        }
        _p += 8;
      }
      while (_p != _end) {
        const auto c = static_cast<unsigned char>(*_p);
        if (c == '"' || c == '\\' || c < 0x20) break;
        beyondAscii |= c >= 0x80;
        ++_p;
      }
      s.append(run, _p);
      if (_p == _end || static_cast<unsigned char>(*_p) < 0x20) return false;
      if (*_p++ == '"') break;
      if (!Escape(s)) return false;
    }
    // Escapes always write whole, valid sequences, so checking the result checks the raw bytes.
    return !beyondAscii || IsValidUtf8(s);
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Most numbers in content have a few digits ("0.35", "-12.5", "1e-3"): then the digits and the
  // power of ten are both exact doubles, and the one multiplication or division rounds once, to
  // the nearest double, as strtod does at several times the cost. Anything longer goes to strtod.
  bool ShortDecimal(const char* p, Json& out) const {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int significant = 0, exponent = 0;
    auto digit = [&](char c) {
      if (digits != 0 || c != '0') ++significant;
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
    };
    for (; p != _p && IsDigit(*p); ++p) digit(*p);
    if (p != _p && *p == '.')
      for (++p; p != _p && IsDigit(*p); ++p) {
        digit(*p);
        --exponent;
      }
    if (significant > 15) return false;
    if (p != _p) {  // the exponent
      ++p;
      const bool down = *p == '-';
      if (*p == '-' || *p == '+') ++p;
      int e = 0;
      for (; p != _p; ++p) {
        e = e * 10 + (*p - '0');
        if (e > 400) return false;
      }
      exponent += down ? -e : e;
    }
    if (exponent < -22 || exponent > 22) return false;
    double v = static_cast<double>(digits);
    v = exponent < 0 ? v / kPowersOfTen[-exponent] : v * kPowersOfTen[exponent];
    out = negative ? -v : v;
    return true;
  }

  bool Number(Json& out) {
    const char* start = _p;
    if (*_p == '-') ++_p;
    if (_p == _end || !IsDigit(*_p)) return false;
    if (*_p == '0')
      ++_p;
    else
      while (_p != _end && IsDigit(*_p)) ++_p;
    bool integral = true;
    if (_p != _end && *_p == '.') {
      ++_p;
      if (_p == _end || !IsDigit(*_p)) return false;
      while (_p != _end && IsDigit(*_p)) ++_p;
      integral = false;
    }
    if (_p != _end && (*_p == 'e' || *_p == 'E')) {
      ++_p;
      if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
      if (_p == _end || !IsDigit(*_p)) return false;
      while (_p != _end && IsDigit(*_p)) ++_p;
      integral = false;
    }
    // The library's types: unsigned for a plain count, signed with a minus, and a double for
    // anything with a fraction or exponent or too big for 64 bits.
    if (integral) {
      if (*start == '-') {
        int64_t v = 0;
        if (auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
          out = v;
          return true;
        }
      } else {
        uint64_t v = 0;
        if (auto r = std::from_chars(start, _p, v); r.ec == std::errc() && r.ptr == _p) {
          out = v;
          return true;
        }
      }
    }
    if (ShortDecimal(start, out)) return true;
    // strtod rounds as the library's does (it calls the same function). A result at the edge of
    // the range, or a locale whose decimal point is not '.', goes to the library instead.
    char buffer[64];
    const auto length = static_cast<size_t>(_p - start);
    if (length >= sizeof buffer) return false;
    std::copy(start, _p, buffer);
    buffer[length] = '\0';
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(buffer, &stop);
    if (errno != 0 || stop != buffer + length || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

  const char* _p;
  const char* _end;
  int _depth = 0;
  std::vector<std::vector<std::pair<std::string, Json>>> _members;
  std::vector<std::vector<Json>> _items;
};

}  // namespace

bool ReadWellFormedJson(std::string_view text, Json& out) { return Reader(text).Document(out); }

}  // namespace engine
