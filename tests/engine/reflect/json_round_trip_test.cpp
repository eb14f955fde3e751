// Records nested in records and lists survive a JSON round trip, field order included.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/reflect/type_builder.hpp"

namespace {
// Puts a derived record with nested records, lists, an enum and vector fields through reflected
// JSON, then probes which values reading accepts and rejects. The PAWTRAIL_REFLECT blocks tie
// field names to members; each test then looks up a TypeInfo by name and hands it an object of
// that same type to write, read or copy. Keys absent from the JSON raise no error, so most inputs
// name just the fields under test.
enum class Mood { Calm, Scared };
struct Leg {
  float length = 1;
  bool broken = false;
};
struct Breed {
  std::string name;
  int lives = 3;
  Mood mood = Mood::Calm;
  engine::Vec3 offset;
  engine::Vec2Int range;
  engine::Color tint;
  std::vector<Leg> legs;
  std::vector<std::string> tricks;
  // The narrowest integer here, 0 to 255, so 300 and -1 are already out of range while 255 still
  // fits.
  uint8_t order = 0;
};
struct Champion : Breed {
  int64_t wonAt = 0;
};
}  // namespace

PAWTRAIL_REFLECT(Leg, "Tests.Leg") {
  t.Field("length", &Leg::length);
  t.Field("broken", &Leg::broken);
}
PAWTRAIL_REFLECT(Breed, "Tests.Breed") {
  // The numbers have to match the enumerators, Calm = 0 and Scared = 1. Text is what gets written,
  // so Mood::Scared appears as "Scared", and a name outside this list, such as "Angry", fails to
  // read.
  engine::RegisterEnum<Mood>({{"Calm", 0}, {"Scared", 1}});
  t.Field("name", &Breed::name);
  t.Field("lives", &Breed::lives);
  t.Field("mood", &Breed::mood);
  t.Field("offset", &Breed::offset);
  t.Field("range", &Breed::range);
  t.Field("tint", &Breed::tint);
  t.Field("legs", &Breed::legs);
  t.Field("tricks", &Breed::tricks);
  t.Field("order", &Breed::order);
}
PAWTRAIL_REFLECT(Champion, "Tests.Champion") {
  // Brings in the nine fields of Breed ahead of wonAt, which is the order the expected text has.
  t.Base<Breed>();
  t.Field("wonAt", &Champion::wonAt);
}

TEST(JsonRoundTrip, NestedRecordsListsEnumsAndBaseFieldsInDeclarationOrder) {
  // Looked up without the "Tests." prefix, unlike in the other tests, so the short name has to
  // resolve as well.
  const engine::TypeInfo* info = engine::TypeRegistry::FindByName("Champion");
  ASSERT_NE(info, nullptr);
  Champion c;
  c.name = "Rex";
  c.lives = 2;
  c.mood = Mood::Scared;
  c.offset = {1, 2, 3};
  c.range = {-4, 70};
  // These fractions are exact in binary, so they print without rounding digits and compare equal
  // after the round trip.
  c.tint = {0.5f, 0.25f, 1, 0.75f};
  c.legs = {{1.5f, false}, {0.5f, true}};
  c.tricks = {"sit", "roll"};
  // Above 127, so a byte treated as signed would not come out as 200.
  c.order = 200;
  c.wonAt = 1767225600123;
  engine::Json j;
  engine::JsonWriteContext w;
  info->WriteJson(&c, j, w);
  // Comparing text also pins key order and number form: floats print as 1.0, while the integers of
  // range stay -4 and 70.
  EXPECT_EQ(j.dump(),
            R"({"name":"Rex","lives":2,"mood":"Scared","offset":[1.0,2.0,3.0],"range":[-4,70],"tint":[0.5,0.25,1.0,0.75],)"
            R"("legs":[{"length":1.5,"broken":false},{"length":0.5,"broken":true}],"tricks":["sit","roll"],)"
            R"("order":200,"wonAt":1767225600123})");

  // Starts from the defaults (Calm, order 0, no legs), so the values checked below must have come
  // from the JSON.
  Champion back;
  engine::JsonReadContext r;
  info->ReadJson(&back, engine::Json::parse(j.dump()), r);
  EXPECT_EQ(back.name, "Rex");
  EXPECT_EQ(back.mood, Mood::Scared);
  EXPECT_EQ(back.legs.size(), 2u);
  EXPECT_TRUE(back.legs[1].broken);
  EXPECT_EQ(back.tricks, c.tricks);
  EXPECT_EQ(back.order, 200);
  EXPECT_EQ(back.wonAt, 1767225600123);
  EXPECT_EQ(back.tint, c.tint);
  EXPECT_EQ(back.range, c.range);

  // Copies from object to object without JSON; both a list element and a field of the derived
  // record have to arrive.
  Champion copy;
  info->CopyFields(&c, &copy, {});
  EXPECT_EQ(copy.legs[0].length, 1.5f);
  EXPECT_EQ(copy.wonAt, c.wonAt);
}

TEST(JsonRoundTrip, ReadErrorsNameTheFieldPath) {
  const engine::TypeInfo* info = engine::TypeRegistry::FindByName("Tests.Champion");
  // The message only has to occur somewhere in what(), so an entry may give just its beginning.
  // Paths count list elements from zero: a bad value in the second leg is reported at
  // legs[1].broken.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"legs": [{"length": 1}, {"broken": 3}]})", "legs[1].broken: expected true or false"},
      {R"({"order": 300})", "order: integer out of range"},
      {R"({"mood": "Angry"})", "mood: unknown value \"Angry\""},
      {R"({"offset": [1, 2]})", "offset: expected a list of 3 numbers"},
      {R"({"range": [1]})", "range: expected a list of 2 integers"},
      {R"({"range": [1, 2.5]})", "range[1]: expected an integer"},
      {R"({"wonAt": 1.5})", "wonAt: expected an integer, found 1.5"},
      // Out of range before any conversion, which would be undefined behaviour.
      {R"({"lives": 3000000000.0})", "lives: integer out of range: 3000000000.0 is not within -2147483648 to 2147483647"},
      {R"({"lives": 1e10})", "lives: integer out of range"},
      {R"({"lives": -2147483649})", "lives: integer out of range"},
      {R"({"lives": 2147483648})", "lives: integer out of range"},
      {R"({"order": -1.0})", "order: integer out of range: -1.0 is not within 0 to 255"},
      {R"({"order": -1})", "order: integer out of range"},
      {R"({"wonAt": 9223372036854775808.0})", "wonAt: integer out of range"},
      {R"({"wonAt": 18446744073709551615})", "wonAt: integer out of range"},
      {R"({"mood": 4294967296})", "mood: integer out of range"},
      {R"({"legs": [{"length": 1e39}]})", "legs[0].length: number out of range: 1e+39 does not fit a float"},
      {R"({"offset": [1, -3.5e38, 0]})", "offset[1]: number out of range"},
      {R"([1])", "expected an object with the fields of Tests.Champion"},
  };
  for (const auto& c : cases) {
    // A new object for each case keeps values from a partly finished read out of the next one.
    Champion x;
    engine::JsonReadContext r;
    // The error carries this name back, which File() is checked for below.
    r.file = "data.json";
    try {
      info->ReadJson(&x, engine::Json::parse(c.json), r);
      // Reached only when ReadJson returns normally, meaning the bad value was taken.
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(e.File(), "data.json");
    }
  }
}

TEST(JsonRoundTrip, IntegersAtTheEdgesOfTheirTypesAreReadExactly) {
  const engine::TypeInfo* info = engine::TypeRegistry::FindByName("Tests.Champion");
  Champion x;
  engine::JsonReadContext r;
  // A number with a decimal point is accepted for an integer field if its value is whole, so
  // -2147483648.0 becomes INT32_MIN.
  info->ReadJson(&x, engine::Json::parse(R"({"lives": -2147483648.0, "order": 255, "wonAt": -9223372036854775808})"), r);
  EXPECT_EQ(x.lives, INT32_MIN);
  EXPECT_EQ(x.order, 255);
  EXPECT_EQ(x.wonAt, INT64_MIN);
  // A double cannot hold 9223372036854775807 and would round it up to 2^63, so this passes only if
  // integers are not routed through floating point.
  info->ReadJson(&x, engine::Json::parse(R"({"lives": 2147483647, "wonAt": 9223372036854775807, "order": 3.0})"), r);
  EXPECT_EQ(x.lives, INT32_MAX);
  EXPECT_EQ(x.wonAt, INT64_MAX);
  EXPECT_EQ(x.order, 3);
  // 3.4e38 lies just below the largest float, about 3.403e38, whereas the -3.5e38 in the error
  // cases lies beyond it.
  info->ReadJson(&x, engine::Json::parse(R"({"legs": [{"length": 3.4e38}], "offset": [-1e-50, 0, 0]})"), r);
  EXPECT_FLOAT_EQ(x.legs[0].length, 3.4e38f);
  EXPECT_EQ(x.offset.x, 0.0f) << "too small for a float is zero, not an error";
}

TEST(JsonRoundTrip, UnknownKeysCanBeIgnoredForDataFiles) {
  const engine::TypeInfo* info = engine::TypeRegistry::FindByName("Tests.Leg");
  Leg leg;
  engine::JsonReadContext r;
  // Lets "future", which is not registered for Leg, be skipped while length is still read.
  r.allowUnknownFields = true;
  info->ReadJson(&leg, engine::Json::parse(R"({"length": 4, "future": true})"), r);
  EXPECT_EQ(leg.length, 4);
}
