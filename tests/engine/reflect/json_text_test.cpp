// JSON text: parsing refuses what would crash or mislead later (deep nesting, numbers beyond a
// double), and writing refuses what the parser would refuse, naming the member.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/reflect/json_text.hpp"

using namespace std::string_literals;

using engine::ContentError;
using engine::Json;

namespace {

std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// The reason of the ContentError that parsing `text` throws, or "" when it parses.
std::string ParseFailure(const std::string& text) {
  try {
    engine::ParseJson(text, "f.json");
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "f.json");
    return e.Detail();
  }
  return "";
}

}  // namespace

TEST(JsonText, NestingIsLimitedBeforeAnythingIsBuilt) {
  EXPECT_EQ(ParseFailure(Nested(engine::kMaxJsonDepth)), "");
  EXPECT_EQ(ParseFailure("{\"a\":" + Nested(engine::kMaxJsonDepth - 1) + "}"), "");
  EXPECT_EQ(ParseFailure(Nested(engine::kMaxJsonDepth + 1)),
            "malformed JSON: nested deeper than 256 levels at line 1, column 257");
  // The crash of old: a value nested tens of thousands deep, then another key.
  const std::string deep = "{\"x\":" + Nested(60000) + ",\"cookies\":7}";
  EXPECT_NE(ParseFailure(deep).find("nested deeper than 256 levels"), std::string::npos);
  EXPECT_NE(ParseFailure("\n\n  " + Nested(300, "{\"a\":", "}")).find("at line 3, column"), std::string::npos);
  // Brackets inside text are text.
  EXPECT_EQ(ParseFailure("[\"" + std::string(1000, '[') + "\\\"[\"]"), "");
}

TEST(JsonText, EveryFailureOfTheParserIsOneMalformedError) {
  const std::string cases[] = {
      "",                              // empty
      "{\"cookies\":5",                // truncated
      "{\"cookies\":1e400}",           // beyond a double: the library calls this out of range
      "[-1e400]",
      "{\"a\":1}\0"s,   // a NUL byte after the value
      "{\"a\":\"x\0y\"}"s,
      "{\"a\":\"\xff\xfe\"}",          // not UTF-8
      "{\"a\":\"\xc0\xaf\"}",          // an overlong form
      "[1]]",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseFailure(text).rfind("malformed JSON: ", 0), 0u);
  }
}

TEST(JsonText, WritingRefusesValuesTheReaderWouldRefuseAndNamesTheMember) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    Json value;
    const char* path;
    const char* why;
  } cases[] = {
      {Json{{"gameObjects", Json::array({Json{{"position", Json{{"x", 1.0}, {"y", nan}}}}})}},
       "gameObjects[0].position.y", "not a finite number"},
      {Json::array({1.0, -inf}), "[1]", "not a finite number"},
      {Json{{"id", "caf\xe9"}}, "id", "not valid UTF-8"},
      {Json{{"\xff", 1}}, "\xff", "member name that is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    try {
      engine::WriteJson(c.value, "SaveData.json", 2);
      ADD_FAILURE() << "written: " << c.path;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "SaveData.json");
      EXPECT_EQ(e.Path(), c.path);
      EXPECT_NE(e.Detail().find(c.why), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(engine::WriteJson(Json{{"x", 1.5}, {"name", "caf\xc3\xa9"}}, "f"), "{\"x\":1.5,\"name\":\"caf\xc3\xa9\"}");
}

TEST(JsonText, LenientTextReplacesBytesThatAreNotUtf8) {
  const std::string text = engine::DumpJsonLenient(Json{{"labels", Json::array({"Level\xff" "7"})}});
  EXPECT_EQ(text, "{\"labels\":[\"Level\xef\xbf\xbd" "7\"]}");
  EXPECT_NO_THROW(engine::ParseJson(text, "analytics"));
}
