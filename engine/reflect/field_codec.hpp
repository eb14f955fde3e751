#pragma once
// How one field type is written to JSON, read back and copied. Specialise FieldCodec for a type
// that the generic cases below do not cover. Class types fall back to the registry (records).
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

std::string JsonTypeName(const Json& j);

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct IsCodecContainer : std::false_type {};
template <class T>
struct IsCodecContainer<std::vector<T>> : std::true_type {};
template <class T, size_t N>
struct IsCodecContainer<std::array<T, N>> : std::true_type {};
template <class T>
struct IsCodecContainer<Ref<T>> : std::true_type {};
template <class T>
struct IsCodecContainer<std::optional<T>> : std::true_type {};

template <>
struct FieldCodec<bool> {
  static constexpr bool kIsReference = false;
  static void Write(const bool& v, Json& out, JsonWriteContext&) { out = v; }
  static void Read(bool& v, const Json& in, JsonReadContext& c) {
    if (!in.is_boolean()) c.Fail("expected true or false, found " + JsonTypeName(in));
    v = in.get<bool>();
  }
  static void Copy(const bool& s, bool& d, const CopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool kIsReference = false;
  static void Write(const T& v, Json& out, JsonWriteContext&) { out = v; }
  static void Read(T& v, const Json& in, JsonReadContext& c) {
    if (!in.is_number_integer()) {
      // 3.0 is an integer written by a tool that only knows doubles.
      if (in.is_number_float() && in.get<double>() == static_cast<double>(static_cast<int64_t>(in.get<double>()))) {
        v = static_cast<T>(in.get<double>());
        return;
      }
      c.Fail("expected an integer, found " + JsonTypeName(in));
    }
    if (std::is_unsigned_v<T> ? (in.is_number_unsigned() ? in.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())
                                                         : in.get<int64_t>() < 0)
                              : (in.get<int64_t>() < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                                 (in.is_number_unsigned() ? in.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())
                                                          : in.get<int64_t>() > static_cast<int64_t>(std::numeric_limits<T>::max()))))
      c.Fail("integer out of range");
    v = in.get<T>();
  }
  static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kIsReference = false;
  static void Write(const T& v, Json& out, JsonWriteContext&) { out = v; }
  static void Read(T& v, const Json& in, JsonReadContext& c) {
    if (!in.is_number()) c.Fail("expected a number, found " + JsonTypeName(in));
    v = in.get<T>();
  }
  static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr bool kIsReference = false;
  static void Write(const std::string& v, Json& out, JsonWriteContext&) { out = v; }
  static void Read(std::string& v, const Json& in, JsonReadContext& c) {
    if (!in.is_string()) c.Fail("expected a string, found " + JsonTypeName(in));
    v = in.get<std::string>();
  }
  static void Copy(const std::string& s, std::string& d, const CopyContext&) { d = s; }
};

// Enumerations: written by name when names are registered, read by name or number.
void WriteEnum(std::type_index t, int value, Json& out);
int ReadEnum(std::type_index t, const Json& in, JsonReadContext& c);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr bool kIsReference = false;
  static void Write(const T& v, Json& out, JsonWriteContext&) { WriteEnum(typeid(T), static_cast<int>(v), out); }
  static void Read(T& v, const Json& in, JsonReadContext& c) { v = static_cast<T>(ReadEnum(typeid(T), in, c)); }
  static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

void ReadFloats(const Json& in, JsonReadContext& c, float* out, size_t minCount, size_t maxCount);

template <>
struct FieldCodec<Vec2> {
  static constexpr bool kIsReference = false;
  static void Write(const Vec2& v, Json& out, JsonWriteContext&) { out = Json::array({v.x, v.y}); }
  static void Read(Vec2& v, const Json& in, JsonReadContext& c) {
    float f[2];
    ReadFloats(in, c, f, 2, 2);
    v = {f[0], f[1]};
  }
  static void Copy(const Vec2& s, Vec2& d, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Vec2Int> {
  static constexpr bool kIsReference = false;
  static void Write(const Vec2Int& v, Json& out, JsonWriteContext&) { out = Json::array({v.x, v.y}); }
  static void Read(Vec2Int& v, const Json& in, JsonReadContext& c) {
    if (!in.is_array() || in.size() != 2) c.Fail("expected a list of 2 integers, found " + JsonTypeName(in));
    {
      JsonReadContext::Scope x(c, "[0]");
      FieldCodec<int32_t>::Read(v.x, in[0], c);
    }
    JsonReadContext::Scope y(c, "[1]");
    FieldCodec<int32_t>::Read(v.y, in[1], c);
  }
  static void Copy(const Vec2Int& s, Vec2Int& d, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr bool kIsReference = false;
  static void Write(const Vec3& v, Json& out, JsonWriteContext&) { out = Json::array({v.x, v.y, v.z}); }
  static void Read(Vec3& v, const Json& in, JsonReadContext& c) {
    float f[3];
    ReadFloats(in, c, f, 3, 3);
    v = {f[0], f[1], f[2]};
  }
  static void Copy(const Vec3& s, Vec3& d, const CopyContext&) { d = s; }
};

// Rotations: three numbers are Euler angles in degrees, four a quaternion (x, y, z, w).
template <>
struct FieldCodec<Quat> {
  static constexpr bool kIsReference = false;
  static void Write(const Quat& v, Json& out, JsonWriteContext&) { out = Json::array({v.x, v.y, v.z, v.w}); }
  static void Read(Quat& v, const Json& in, JsonReadContext& c) {
    float f[4];
    ReadFloats(in, c, f, 3, 4);
    v = in.size() == 3 ? Quat::Euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.Normalized();
  }
  static void Copy(const Quat& s, Quat& d, const CopyContext&) { d = s; }
};

// Colours: [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static constexpr bool kIsReference = false;
  static void Write(const Color& v, Json& out, JsonWriteContext&) { out = Json::array({v.r, v.g, v.b, v.a}); }
  static void Read(Color& v, const Json& in, JsonReadContext& c);
  static void Copy(const Color& s, Color& d, const CopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr bool kIsReference = FieldCodec<T>::kIsReference;
  static void Write(const std::vector<T>& v, Json& out, JsonWriteContext& ctx) {
    out = Json::array();
    for (const auto& e : v) {
      Json j;
      FieldCodec<T>::Write(e, j, ctx);
      out.push_back(std::move(j));
    }
  }
  static void Read(std::vector<T>& v, const Json& in, JsonReadContext& c) {
    if (!in.is_array()) c.Fail("expected a list, found " + JsonTypeName(in));
    v.clear();
    v.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      JsonReadContext::Scope s(c, "[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(v[i], in[i], c);
    }
  }
  static void Copy(const std::vector<T>& s, std::vector<T>& d, const CopyContext& ctx) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], ctx);
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static constexpr bool kIsReference = FieldCodec<T>::kIsReference;
  static void Write(const std::array<T, N>& v, Json& out, JsonWriteContext& ctx) {
    out = Json::array();
    for (const auto& e : v) {
      Json j;
      FieldCodec<T>::Write(e, j, ctx);
      out.push_back(std::move(j));
    }
  }
  static void Read(std::array<T, N>& v, const Json& in, JsonReadContext& c) {
    if (!in.is_array() || in.size() != N) c.Fail("expected a list of " + std::to_string(N) + " values");
    for (size_t i = 0; i < N; ++i) {
      JsonReadContext::Scope s(c, "[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(v[i], in[i], c);
    }
  }
  static void Copy(const std::array<T, N>& s, std::array<T, N>& d, const CopyContext& ctx) {
    for (size_t i = 0; i < N; ++i) FieldCodec<T>::Copy(s[i], d[i], ctx);
  }
};

// Optional values: null when empty, so data files can tell "absent" from "empty".
template <class T>
struct FieldCodec<std::optional<T>> {
  static constexpr bool kIsReference = FieldCodec<T>::kIsReference;
  static void Write(const std::optional<T>& v, Json& out, JsonWriteContext& ctx) {
    if (v)
      FieldCodec<T>::Write(*v, out, ctx);
    else
      out = nullptr;
  }
  static void Read(std::optional<T>& v, const Json& in, JsonReadContext& c) {
    if (in.is_null()) {
      v.reset();
      return;
    }
    v.emplace();
    FieldCodec<T>::Read(*v, in, c);
  }
  static void Copy(const std::optional<T>& s, std::optional<T>& d, const CopyContext& ctx) {
    if (!s) {
      d.reset();
      return;
    }
    if (!d) d.emplace();
    FieldCodec<T>::Copy(*s, *d, ctx);
  }
};

// References to objects. In content files: null, "objectId" (an object of the same file, or
// "objectId/Type" for a given component of it), or {"asset": "path"} for a data asset or template.
Object* ReadReference(const Json& in, JsonReadContext& c, const std::type_info& wanted);
Json WriteReference(const Object* target, JsonWriteContext& ctx);
const TypeInfo* FindTypeForCheck(const std::type_info& t);

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kIsReference = true;
  static void Write(const Ref<T>& v, Json& out, JsonWriteContext& ctx) { out = WriteReference(v.Get(), ctx); }
  static void Read(Ref<T>& v, const Json& in, JsonReadContext& c) {
    v.Reset();
    if (in.is_null()) return;
    Ref<T>* slot = &v;
    Json value = in;
    std::string where = c.PathText();
    std::vector<std::string> savedPath = c.path;
    // Resolved after the whole file is read, when every object it names exists.
    c.deferred.push_back([slot, value, savedPath, &c]() {
      auto keep = c.path;
      c.path = savedPath;
      Object* o = ReadReference(value, c, typeid(T));
      T* typed = dynamic_cast<T*>(o);
      if (o && !typed) c.Fail("the referenced object is not a " + std::string(typeid(T).name()));
      slot->Reset(typed);
      c.path = keep;
    });
  }
  static void Copy(const Ref<T>& s, Ref<T>& d, const CopyContext& ctx) {
    T* src = s.Get();
    d.Reset(src ? dynamic_cast<T*>(ctx.Map(src)) : nullptr);
  }
};

// Records: plain classes registered with the registry, read and written field by field.
void WriteRecord(std::type_index t, const void* self, Json& out, JsonWriteContext& ctx);
void ReadRecord(std::type_index t, void* self, const Json& in, JsonReadContext& c);
void CopyRecord(std::type_index t, const void* src, void* dst, const CopyContext& ctx);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Object, T> && !IsCodecContainer<T>::value>> {
  static constexpr bool kIsReference = false;
  static void Write(const T& v, Json& out, JsonWriteContext& ctx) { WriteRecord(typeid(T), &v, out, ctx); }
  static void Read(T& v, const Json& in, JsonReadContext& c) { ReadRecord(typeid(T), &v, in, c); }
  static void Copy(const T& s, T& d, const CopyContext& ctx) { CopyRecord(typeid(T), &s, &d, ctx); }
};

}  // namespace engine
