/*
 * Converts single field values to and from JSON: enums, numbers, strings, vectors, colours, object
 * references and nested records. Readers check the kind of the JSON value first and report a
 * mismatch through the context's Fail; the code after such a call relies on it not returning.
 * Nested records are handed to their registered TypeInfo. A reference can be read at once or
 * queued in the context, to be resolved when the queue is run.
 */
#include "engine/reflect/field_codec.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/palette.hpp"

namespace engine {

namespace {

template <class T>
std::string RangeText() {
  // to_string promotes the small types to int, so signed char gives "-128 to 127" and not two
  // characters.
  return std::to_string(std::numeric_limits<T>::min()) + " to " + std::to_string(std::numeric_limits<T>::max());
}

// Finite and within what a float holds: 1e39 read into a float would be infinity.
template <class T>
T FiniteNumber(const Json& in, JsonReadContext& c) {
  const double d = in.get<double>();
  // Compared as a double, before the cast narrows it. When T is double the second test cannot be
  // true once the value is known to be finite.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    c.Fail("number out of range: " + in.dump() + " does not fit a " + (sizeof(T) == sizeof(float) ? "float" : "double"));
  return static_cast<T>(d);
}

}  // namespace

void WriteEnum(std::type_index t, int value, Json& out) {
  // When two names share a value, the first in the registry's order is written, while ReadEnum
  // accepts both. A value without a name is written as a number, which ReadEnum takes too.
  if (auto* names = TypeRegistry::EnumNames(t))
    for (auto& [n, v] : *names)
      if (v == value) {
        out = n;
        return;
      }
  out = value;
}

int ReadEnum(std::type_index t, const Json& in, JsonReadContext& c) {
  const auto* names = TypeRegistry::EnumNames(t);
  if (in.is_number()) {
    int value = 0;
    // The int codec brings its own checks: 2.0 is read as 2, and 2.5 fails. The number is not
    // compared with the registered names.
    FieldCodec<int>::Read(value, in, c);
    return value;
  }
  if (in.is_string()) {
    if (names)
      for (auto& [n, v] : *names)
        if (n == in.get<std::string>()) return v;
    // Also reached when the enum has no registered names; any text is then unknown.
    c.Fail("unknown value \"" + in.get<std::string>() + "\"");
  }
  c.Fail("expected a name or an integer, found " + JsonTypeName(in));
}

// The caller provides room for maxCount floats. Only as many as the list holds are written, so
// with a variable length the caller must preset the rest or look at the list's size.
void ReadFloats(const Json& in, JsonReadContext& c, float* out, size_t minCount, size_t maxCount) {
  if (!in.is_array() || in.size() < minCount || in.size() > maxCount) {
    c.Fail(minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                : "expected a list of " + std::to_string(minCount) + " to " +
                                      std::to_string(maxCount) + " numbers");
  }
  for (size_t i = 0; i < in.size(); ++i) {
    if (!in[i].is_number()) c.Fail("expected numbers in the list, found " + JsonTypeName(in[i]));
    // Adds the index to the path for this element, so that a range failure names it.
    JsonReadContext::Scope s(c, JsonReadContext::IndexPart(i));
    out[i] = FiniteNumber<float>(in[i], c);
  }
}

bool JsonIsNull(const Json& j) { return j.is_null(); }
void JsonSetNull(Json& j) { j = nullptr; }
void JsonSetEmptyList(Json& j) { j = Json::array(); }
// Appends a null for the caller to overwrite. The reference points into the list and is good only
// until the next append, which may move the elements.
Json& JsonAppend(Json& list) {
  list.push_back(nullptr);
  return list.back();
}
size_t JsonListSize(const Json& in, JsonReadContext& c) {
  if (!in.is_array()) c.Fail("expected a list, found " + JsonTypeName(in));
  return in.size();
}
void JsonExpectListOf(const Json& in, JsonReadContext& c, size_t count) {
  if (!in.is_array() || in.size() != count) c.Fail("expected a list of " + std::to_string(count) + " values");
}
// The index must be below the list's size; it is not checked here.
const Json& JsonElement(const Json& list, size_t index) { return list[index]; }

void FieldCodec<bool>::Write(const bool& v, Json& out, JsonWriteContext&) { out = v; }
void FieldCodec<bool>::Read(bool& v, const Json& in, JsonReadContext& c) {
  if (!in.is_boolean()) c.Fail("expected true or false, found " + JsonTypeName(in));
  v = in.get<bool>();
}

// The bodies of the number codecs are in this file, so other files can use them only for the types
// instantiated explicitly below.
template <class T>
void FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::Write(const T& v, Json& out, JsonWriteContext&) {
  out = v;
}


// Only whole numbers that T holds: 3.0 counts (a tool that only knows doubles writes integers so),
// 2.5 does not, nor 3e9 for a 32-bit field. Every bound is checked before the value is converted,
// so no conversion can overflow.
template <class T>
void FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::Read(T& v, const Json& in, JsonReadContext& c) {
  using Limits = std::numeric_limits<T>;
  auto outOfRange = [&]() { c.Fail("integer out of range: " + in.dump() + " is not within " + RangeText<T>()); };
  // Tested first because is_number_integer is true for unsigned values as well:
  // 18446744073709551615 fetched as int64_t would become -1 and pass for a signed field.
  if (in.is_number_unsigned()) {
    if (in.get<uint64_t>() > static_cast<uint64_t>(Limits::max())) outOfRange();
    v = static_cast<T>(in.get<uint64_t>());
  } else if (in.is_number_integer()) {
    const int64_t n = in.get<int64_t>();
    // The sign is settled before any comparison. A negative number is refused by an unsigned T, or
    // compared with min as signed; the others are compared with max as unsigned, since the max of
    // a 64-bit unsigned type does not fit int64_t.
    if (n < 0 ? (std::is_unsigned_v<T> || n < static_cast<int64_t>(Limits::min()))
              : static_cast<uint64_t>(n) > static_cast<uint64_t>(Limits::max()))
      outOfRange();
    v = static_cast<T>(n);
  } else if (in.is_number_float()) {
    const double d = in.get<double>();
    // NaN fails here, as it differs from itself; an infinity passes and is stopped by the range
    // test below.
    if (std::trunc(d) != d) c.Fail("expected an integer, found " + in.dump());
    // min is -2^k and max + 1 is 2^k, both exact as doubles (for 64 bits max rounds up to 2^k).
    if (!(d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0)) outOfRange();
    v = static_cast<T>(d);
  } else {
    c.Fail("expected an integer, found " + JsonTypeName(in));
  }
}

template <class T>
void FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>::Write(const T& v, Json& out, JsonWriteContext&) {
  // A float widens to JSON's double exactly, so reading narrows it back to the same value.
  out = v;
}

template <class T>
void FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>::Read(T& v, const Json& in, JsonReadContext& c) {
  if (!in.is_number()) c.Fail("expected a number, found " + JsonTypeName(in));
  v = FiniteNumber<T>(in, c);
}

// Every standard integer and floating-point type a field can have.
template struct FieldCodec<char>;
template struct FieldCodec<signed char>;
template struct FieldCodec<unsigned char>;
template struct FieldCodec<short>;
template struct FieldCodec<unsigned short>;
template struct FieldCodec<int>;
template struct FieldCodec<unsigned int>;
template struct FieldCodec<long>;
template struct FieldCodec<unsigned long>;
template struct FieldCodec<long long>;
template struct FieldCodec<unsigned long long>;
template struct FieldCodec<float>;
template struct FieldCodec<double>;
template struct FieldCodec<long double>;

void FieldCodec<std::string>::Write(const std::string& v, Json& out, JsonWriteContext&) { out = v; }
void FieldCodec<std::string>::Read(std::string& v, const Json& in, JsonReadContext& c) {
  if (!in.is_string()) c.Fail("expected a string, found " + JsonTypeName(in));
  v = in.get<std::string>();
}

void FieldCodec<Vec2>::Write(const Vec2& v, Json& out, JsonWriteContext&) { out = Json::array({v.x, v.y}); }
void FieldCodec<Vec2>::Read(Vec2& v, const Json& in, JsonReadContext& c) {
  // Filled before v is touched, so a list that fails halfway leaves v as it was.
  float f[2];
  ReadFloats(in, c, f, 2, 2);
  v = {f[0], f[1]};
}

void FieldCodec<Vec2Int>::Write(const Vec2Int& v, Json& out, JsonWriteContext&) { out = Json::array({v.x, v.y}); }
void FieldCodec<Vec2Int>::Read(Vec2Int& v, const Json& in, JsonReadContext& c) {
  if (!in.is_array() || in.size() != 2) c.Fail("expected a list of 2 integers, found " + JsonTypeName(in));
  {
    // The block closes this scope before the next one opens; otherwise the second element's path
    // would still contain "[0]".
    JsonReadContext::Scope x(c, "[0]");
    FieldCodec<int32_t>::Read(v.x, in[0], c);
  }
  JsonReadContext::Scope y(c, "[1]");
  FieldCodec<int32_t>::Read(v.y, in[1], c);
}

void FieldCodec<Vec3>::Write(const Vec3& v, Json& out, JsonWriteContext&) { out = Json::array({v.x, v.y, v.z}); }
void FieldCodec<Vec3>::Read(Vec3& v, const Json& in, JsonReadContext& c) {
  float f[3];
  ReadFloats(in, c, f, 3, 3);
  v = {f[0], f[1], f[2]};
}

void FieldCodec<Quat>::Write(const Quat& v, Json& out, JsonWriteContext&) { out = Json::array({v.x, v.y, v.z, v.w}); }
void FieldCodec<Quat>::Read(Quat& v, const Json& in, JsonReadContext& c) {
  float f[4];
  ReadFloats(in, c, f, 3, 4);
  // Three numbers are Euler angles; four are x, y, z, w, scaled to unit length, so [0,0,0,2]
  // becomes [0,0,0,1]. With three, f[3] is unset and must not be read. Write puts out the
  // four-number form, so angles do not come back as angles.
  v = in.size() == 3 ? Quat::Euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.Normalized();
}

void FieldCodec<Color>::Write(const Color& v, Json& out, JsonWriteContext&) { out = Json::array({v.r, v.g, v.b, v.a}); }
// Takes hex text, a palette name or a list of numbers. After each successful read onColourRead,
// when set, gets the address of the field and the palette name, or empty text when the colour did
// not come from the palette.
void FieldCodec<Color>::Read(Color& v, const Json& in, JsonReadContext& c) {
  static const std::string plain;
  if (in.is_string()) {
    const std::string& s = in.get_ref<const std::string&>();
    if (!s.empty() && s[0] == '#') {
      auto hex = ParseHexColour(s);
      if (!hex) c.Fail("expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
      v = *hex;
      if (c.onColourRead) c.onColourRead(&v, plain);
      return;
    }
    if (!c.palette) c.Fail("expected a colour as \"#rrggbb\" or \"#rrggbbaa\" (no palette here)");
    auto named = c.palette->Find(s);
    if (!named) c.Fail("unknown palette colour \"" + s + "\" (a key of Palette.json, optionally \"key@alpha\")");
    v = *named;
    if (c.onColourRead) c.onColourRead(&v, s);
    return;
  }
  // Alpha starts at 1, so [0.5, 0, 0] gives an opaque (0.5, 0, 0, 1). The numbers are not clamped
  // to 0 to 1.
  float f[4] = {1, 1, 1, 1};
  ReadFloats(in, c, f, 3, 4);
  v = {f[0], f[1], f[2], f[3]};
  if (c.onColourRead) c.onColourRead(&v, plain);
}

Object* ReadReference(const Json& in, JsonReadContext& c, const std::type_info& wanted) {
  // Null means no object and is accepted even where no resolver is set.
  if (in.is_null()) return nullptr;
  if (!c.resolveRef) c.Fail("references cannot be read here");
  return c.resolveRef(in, TypeRegistry::Find(wanted), c.PathText());
}

void WriteReference(const Object* target, Json& out, JsonWriteContext& ctx) {
  // Without a writeRef callback a set reference is written as null, just like an empty one.
  if (!target || !ctx.writeRef)
    out = nullptr;
  else
    out = ctx.writeRef(target);
}

void ReadReferenceLater(const Json& in, JsonReadContext& c, const std::type_info& wanted,
                        std::function<bool(Object*)> assign) {
  std::vector<std::string> savedPath = c.path;
  // The JSON value and the path are copied, since both may have changed by the time this runs. The
  // context is held by reference and must outlive its queue.
  c.deferred.push_back([value = in, savedPath = std::move(savedPath), assign = std::move(assign), &c, &wanted]() {
    auto keep = c.path;
    // Puts back the path of the field, so that a failure names the place of the reference and not
    // wherever the queue is run.
    c.path = savedPath;
    Object* o = ReadReference(value, c, wanted);
    // assign is called for a null reference too, and has to return true for it if null is to be
    // accepted.
    if (!assign(o)) c.Fail("the referenced object is not a " + std::string(wanted.name()));
    c.path = keep;
  });
}

const TypeInfo* FindTypeForCheck(const std::type_info& t) { return TypeRegistry::Find(t); }

// For writing and copying, where no read context can supply a path: the error then carries only
// the class name.
static const TypeInfo& RecordType(std::type_index t) {
  const TypeInfo* info = TypeRegistry::Find(t);
  if (!info) throw ContentError("", "", std::string("record class not registered: ") + t.name());
  return *info;
}

void WriteRecord(std::type_index t, const void* self, Json& out, JsonWriteContext& ctx) {
  // Set first, so that a record which writes no fields comes out as {} and not null.
  out = Json::object();
  RecordType(t).WriteJson(self, out, ctx);
}

void ReadRecord(std::type_index t, void* self, const Json& in, JsonReadContext& c) {
  const TypeInfo* info = TypeRegistry::Find(t);
  // Reported through the context, unlike in RecordType, so the error can say where in the content
  // the record stands.
  if (!info) c.Fail(std::string("record class not registered: ") + t.name());
  info->ReadJson(self, in, c);
}

// Both pointers must be to objects of the class t stands for; as void pointers they carry nothing
// to check that by.
void CopyRecord(std::type_index t, const void* src, void* dst, const CopyContext& ctx) {
  RecordType(t).CopyFields(src, dst, ctx);
}

}  // namespace engine
