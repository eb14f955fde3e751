#pragma once
// How one field type is written to JSON, read back and copied. Specialise FieldCodec for a type
// that the generic cases below do not cover. Class types fall back to the registry (records).
//
// The codecs of plain values live in field_codec.cpp, and the templates below reach JSON values
// only through the few functions declared here, so a registration block compiles without the
// JSON library's definitions.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {

// JSON access for the codec templates.
bool JsonIsNull(const Json& j);
void JsonSetNull(Json& j);
void JsonSetEmptyList(Json& j);
// Appends a null element to a list and returns it, to be written in place.
Json& JsonAppend(Json& list);
// The length of a list, or a "expected a list" failure for anything else.
size_t JsonListSize(const Json& in, JsonReadContext& c);
// The length of a list that must have exactly `count` elements.
void JsonExpectListOf(const Json& in, JsonReadContext& c, size_t count);
const Json& JsonElement(const Json& list, size_t index);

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
  static void Write(const bool& v, Json& out, JsonWriteContext&);
  static void Read(bool& v, const Json& in, JsonReadContext& c);
  static void Copy(const bool& s, bool& d, const CopyContext&) { d = s; }
};

// Integers and floating-point numbers: defined in field_codec.cpp for the standard types.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool kIsReference = false;
  static void Write(const T& v, Json& out, JsonWriteContext&);
  static void Read(T& v, const Json& in, JsonReadContext& c);
  static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kIsReference = false;
  static void Write(const T& v, Json& out, JsonWriteContext&);
  static void Read(T& v, const Json& in, JsonReadContext& c);
  static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr bool kIsReference = false;
  static void Write(const std::string& v, Json& out, JsonWriteContext&);
  static void Read(std::string& v, const Json& in, JsonReadContext& c);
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
  static void Write(const Vec2& v, Json& out, JsonWriteContext&);
  static void Read(Vec2& v, const Json& in, JsonReadContext& c);
  static void Copy(const Vec2& s, Vec2& d, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Vec2Int> {
  static constexpr bool kIsReference = false;
  static void Write(const Vec2Int& v, Json& out, JsonWriteContext&);
  static void Read(Vec2Int& v, const Json& in, JsonReadContext& c);
  static void Copy(const Vec2Int& s, Vec2Int& d, const CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr bool kIsReference = false;
  static void Write(const Vec3& v, Json& out, JsonWriteContext&);
  static void Read(Vec3& v, const Json& in, JsonReadContext& c);
  static void Copy(const Vec3& s, Vec3& d, const CopyContext&) { d = s; }
};

// Rotations: three numbers are Euler angles in degrees, four a quaternion (x, y, z, w).
template <>
struct FieldCodec<Quat> {
  static constexpr bool kIsReference = false;
  static void Write(const Quat& v, Json& out, JsonWriteContext&);
  static void Read(Quat& v, const Json& in, JsonReadContext& c);
  static void Copy(const Quat& s, Quat& d, const CopyContext&) { d = s; }
};

// Colours: [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static constexpr bool kIsReference = false;
  static void Write(const Color& v, Json& out, JsonWriteContext&);
  static void Read(Color& v, const Json& in, JsonReadContext& c);
  static void Copy(const Color& s, Color& d, const CopyContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr bool kIsReference = FieldCodec<T>::kIsReference;
  static void Write(const std::vector<T>& v, Json& out, JsonWriteContext& ctx) {
    JsonSetEmptyList(out);
    for (const auto& e : v) FieldCodec<T>::Write(e, JsonAppend(out), ctx);
  }
  static void Read(std::vector<T>& v, const Json& in, JsonReadContext& c) {
    size_t n = JsonListSize(in, c);
    v.clear();
    v.resize(n);
    for (size_t i = 0; i < n; ++i) {
      JsonReadContext::Scope s(c, "[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(v[i], JsonElement(in, i), c);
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
    JsonSetEmptyList(out);
    for (const auto& e : v) FieldCodec<T>::Write(e, JsonAppend(out), ctx);
  }
  static void Read(std::array<T, N>& v, const Json& in, JsonReadContext& c) {
    JsonExpectListOf(in, c, N);
    for (size_t i = 0; i < N; ++i) {
      JsonReadContext::Scope s(c, "[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(v[i], JsonElement(in, i), c);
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
      JsonSetNull(out);
  }
  static void Read(std::optional<T>& v, const Json& in, JsonReadContext& c) {
    if (JsonIsNull(in)) {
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
void WriteReference(const Object* target, Json& out, JsonWriteContext& ctx);
// Resolves a non-null reference once the whole file is read, when every object it names exists;
// `assign` returns false when the object found is not of the wanted class.
void ReadReferenceLater(const Json& in, JsonReadContext& c, const std::type_info& wanted,
                        std::function<bool(Object*)> assign);
const TypeInfo* FindTypeForCheck(const std::type_info& t);

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kIsReference = true;
  static void Write(const Ref<T>& v, Json& out, JsonWriteContext& ctx) { WriteReference(v.Get(), out, ctx); }
  static void Read(Ref<T>& v, const Json& in, JsonReadContext& c) {
    v.Reset();
    if (JsonIsNull(in)) return;
    Ref<T>* slot = &v;
    ReadReferenceLater(in, c, typeid(T), [slot](Object* o) {
      T* typed = dynamic_cast<T*>(o);
      if (o && !typed) return false;
      slot->Reset(typed);
      return true;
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
