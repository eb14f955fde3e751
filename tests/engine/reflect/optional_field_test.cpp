// Optional fields are written as null when empty and read back as empty from null.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "engine/reflect/type_builder.hpp"

namespace {
// Writes, reads and copies a record with one filled and one empty std::optional. An empty field
// keeps its key in the JSON with the value null.
struct Tagged {
  std::optional<std::string> label;
  std::optional<int> count;
};
}  // namespace

PAWTRAIL_REFLECT(Tagged, "Tests.Tagged") {
  t.Field("label", &Tagged::label);
  t.Field("count", &Tagged::count);
}

TEST(OptionalField, EmptyIsNullAndNullIsEmpty) {
  const engine::TypeInfo* info = engine::TypeRegistry::Of<Tagged>();
  Tagged value{"rex", std::nullopt};
  engine::Json j;
  engine::JsonWriteContext w;
  info->WriteJson(&value, j, w);
  EXPECT_EQ(j.dump(), R"({"label":"rex","count":null})");

  // count starts at 7, so the 3 expected later can only come from the JSON.
  Tagged back{std::nullopt, 7};
  engine::JsonReadContext r;
  info->ReadJson(&back, engine::Json::parse(R"({"label": null, "count": 3})"), r);
  EXPECT_FALSE(back.label.has_value());
  EXPECT_EQ(back.count, 3);

  Tagged copy;
  // Copying has to carry the empty state of count as well as the text in label.
  info->CopyFields(&value, &copy, {});
  EXPECT_EQ(copy.label, "rex");
  EXPECT_FALSE(copy.count.has_value());

  EXPECT_THROW(info->ReadJson(&back, engine::Json::parse(R"({"count": "three"})"), r), engine::ContentError)
      << "a present value still has to be of the field's type";
}
