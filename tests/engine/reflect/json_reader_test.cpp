// The quick reader builds exactly the library parser's value, or gives the text up to it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/content.hpp"
#include "engine/reflect/json_reader.hpp"
#include "engine/reflect/json_text.hpp"

using namespace std::string_literals;

using engine::Json;

namespace {

// Equal values of equal types all the way down, members in the same order: the library's own ==
// takes 1, 1u and 1.0 for one another.
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& path = "") {
  if (a.type() != b.type()) return ::testing::AssertionFailure() << path << ": " << a.type_name() << " against " << b.type_name();
  switch (a.type()) {
    case Json::value_t::object: {
      if (a.size() != b.size()) return ::testing::AssertionFailure() << path << ": member counts differ";
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i.key() != j.key()) return ::testing::AssertionFailure() << path << ": " << i.key() << " against " << j.key();
        if (auto r = Same(*i, *j, path + "." + i.key()); !r) return r;
      }
      return ::testing::AssertionSuccess();
    }
    case Json::value_t::array: {
      if (a.size() != b.size()) return ::testing::AssertionFailure() << path << ": lengths differ";
      for (size_t i = 0; i < a.size(); ++i)
        if (auto r = Same(a[i], b[i], path + "[" + std::to_string(i) + "]"); !r) return r;
      return ::testing::AssertionSuccess();
    }
    case Json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << path << ": " << x << " against " << y;
      return ::testing::AssertionSuccess();
    }
    default:
      if (a != b) return ::testing::AssertionFailure() << path << ": " << a.dump() << " against " << b.dump();
      return ::testing::AssertionSuccess();
  }
}

::testing::AssertionResult ReadsAsTheLibrary(const std::string& text) {
  Json quick;
  if (!engine::ReadWellFormedJson(text, quick)) return ::testing::AssertionFailure() << "given up: " << text;
  return Same(quick, Json::parse(text));
}

bool GivenUp(const std::string& text) {
  Json quick;
  return !engine::ReadWellFormedJson(text, quick);
}

}  // namespace

TEST(JsonReader, BuildsTheLibrarysValue) {
  const std::string cases[] = {
      " {\"name\": \"Walker\", \"active\": true, \"tag\": null, \"off\": false} ",
      "[]", "{}", "[[], {}, [[]], {\"a\": {}}]", "\"\"", "0", "-0", "true", "null",
      // Number types: unsigned, signed with a minus, double with a fraction or an exponent, and a
      // double again when 64 bits do not hold the integer.
      "[0, 7, -7, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[0.5, -0.0, 1e5, 1E-5, 2.5e+3, 0.1, 123456789.123456789, 1.7976931348623157e308, 1e-300]",
      "[0.30000000000000004, 9007199254740993, 9007199254740993.0, 1.00000000000000011102230246251565]",
      // Strings: escapes, surrogate pairs, raw UTF-8, and \u0000 (a NUL written out is text).
      R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "\u0000", "caf)" "\xc3\xa9" R"( \u00e9"])",
      "[\"" + std::string(1000, '[') + "\"]",
      // A key given twice: its first place, its last value.
      R"({"a": 1, "b": 2, "a": {"x": [3]}})",
      "\t\r\n[1,\n2 ]\n",
  };
  for (const auto& text : cases) EXPECT_TRUE(ReadsAsTheLibrary(text)) << text;
}

// The reader takes plain text and runs of spaces several bytes at a time: whatever ends a run
// (a closing quote, an escape, a byte beyond ASCII, a control character) is seen at every place
// within such a stretch, and runs of every length are skipped whole.
TEST(JsonReader, SeesWhatEndsARunAtEveryPlace) {
  const std::string plain(20, 'a');
  for (size_t at = 0; at <= plain.size(); ++at) {
    const std::string before = plain.substr(0, at), after = plain.substr(at);
    for (const std::string inside : {"", "\\\"", "\\\\", "\\n", "\\u00e9", "\xc3\xa9", "\", \""})
      EXPECT_TRUE(ReadsAsTheLibrary("[\"" + before + inside + after + "\"]")) << at << " " << inside;
    for (const std::string inside : {"\x01", "\x1f", "\n", "\xff", "\xc3"})
      EXPECT_TRUE(GivenUp("[\"" + before + inside + after + "\"]")) << at;
    const std::string spaces(at, ' ');
    EXPECT_TRUE(ReadsAsTheLibrary("{" + spaces + "\"a\":" + spaces + "[1," + spaces + "\n" + spaces + "2 ]" + spaces + "}" + spaces));
  }
}

// Numbers of every length and scale, each rounded to the library's double to the last bit.
TEST(JsonReader, NumbersRoundAsTheLibrarys) {
  uint64_t state = 12345;
  auto next = [&] { return state = state * 6364136223846793005u + 1442695040888963407u; };
  std::string list = "[";
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(next() >> (next() % 60));
    if (const size_t point = next() % (digits.size() + 1); point > 0 && point < digits.size()) digits.insert(point, ".");
    if (next() % 2) digits = "-" + digits;
    if (next() % 3 == 0) digits += "e" + std::to_string(static_cast<int>(next() % 61) - 30);
    list += (i ? "," : "") + digits;
  }
  EXPECT_TRUE(ReadsAsTheLibrary(list + "]"));
}

TEST(JsonReader, GivesUpWhatItIsNotSureOf) {
  const std::string cases[] = {
      "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "[1 2]", "01", "1.", ".5", "+1", "-", "1e", "1e+",
      "tru", "nul", "[true false]", "{\"a\":1}x", "{a:1}", "'a'", "[\"a]", "[\"\\x\"]", "[\"\\u12\"]",
      "[\"\\ud83d\"]", "[\"\\ud83d\\u0041\"]", "[\"\\ude00\"]", "[\"a\nb\"]",
      "{\"a\":1}\0"s, "[\"x\0y\"]"s,
      "[\"\xff\"]", "[\"\xc0\xaf\"]", "[\"\xed\xa0\x80\"]",  // not UTF-8, overlong, a surrogate
      "\xef\xbb\xbf{}",                                       // a byte order mark
      "[1e400]", "[-1e400]", "[1e-400]",                      // beyond a double, and below it
      "// note\n{}", "[NaN]",
  };
  for (const auto& text : cases) EXPECT_TRUE(GivenUp(text)) << text;
  EXPECT_FALSE(GivenUp(std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']')));
  EXPECT_TRUE(GivenUp(std::string(engine::kMaxJsonDepth + 1, '[') + std::string(engine::kMaxJsonDepth + 1, ']')));
}

// What the game reads at every start: each content file gives the library's value.
TEST(JsonReader, EveryContentFileReadsAsTheLibrary) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::DefaultContentDir())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(ReadsAsTheLibrary(text.str())) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 50);
}
