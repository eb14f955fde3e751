/*
 * Turns what the compiler knows of a class into the untyped functions a TypeInfo stores.
 * PAWTRAIL_REFLECT defines a describe function and a static pointer whose initialiser calls
 * RegisterType; that gets the description from the registry, fills in size and creation, then runs
 * the block with a TypeBuilder, which adds to the same description. The stored functions cast a
 * void pointer straight back to the class, so a caller must pass one already converted to that
 * class.
 */
#pragma once
// Registration blocks: the builder that describes a class to the registry, and the macro that
// runs it at start-up. Only files with a registration block include this header.
//
//   PAWTRAIL_REFLECT(game::Walker, "Walker") {
//     t.Base<engine::Component>();
//     t.Field("speed", &game::Walker::speed);
//     t.Method("Jump", &game::Walker::Jump);
//   }
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/field_codec.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {

namespace detail {

// C decides which branch is compiled: classes derived from Object get object creation, others get
// record creation and destruction. An abstract class, or one without a default constructor, gets
// no create function, so CreateObject and CreateRecord return null for it.
template <class C>
void FillCreate(TypeInfo& info) {
  info._size = sizeof(C);
  if constexpr (std::is_base_of_v<Object, C>) {
    info._isObject = true;
    if constexpr (std::is_base_of_v<Component, C>) info._inheritedHooks = InheritedRepeatedHooks<C>();
    info._fromObject = [](Object* o) -> void* { return static_cast<C*>(o); };
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
      info._create = []() -> std::unique_ptr<Object> { return std::make_unique<C>(); };
    }
  } else {
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
      info._createRecord = []() -> void* { return new C(); };
      info._destroyRecord = [](void* p) { delete static_cast<C*>(p); };
    }
  }
}

}  // namespace detail

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, C>);
    // Only the type is kept, since the base may be registered later in start-up; TypeInfo::Base
    // looks up its description when first asked.
    _info._baseType = std::type_index(typeid(B));
    // The cast goes through C because the base part can lie at another address than the whole
    // instance, which a direct cast from void* would miss.
    _info._toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<C*>(p)); };
    return *this;
  }

  template <class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    FieldInfo f;
    f.name = name;
    f.type = std::type_index(typeid(F));
    f.isReference = FieldCodec<F>::kIsReference;
    f.write = [member](const void* self, Json& out, JsonWriteContext& ctx) {
      FieldCodec<F>::Write(static_cast<const C*>(self)->*member, out, ctx);
    };
    f.read = [member](void* self, const Json& in, JsonReadContext& ctx) {
      FieldCodec<F>::Read(static_cast<C*>(self)->*member, in, ctx);
    };
    f.copy = [member](const void* src, void* dst, const CopyContext& ctx) {
      FieldCodec<F>::Copy(static_cast<const C*>(src)->*member, static_cast<C*>(dst)->*member, ctx);
    };
    f.address = [member](void* self) -> void* { return &(static_cast<C*>(self)->*member); };
    // The position in this list sets the order in which fields are copied and written.
    _info._fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& Method(const char* name, void (C::*method)()) {
    _info._methods.push_back({name, [method](void* self) { (static_cast<C*>(self)->*method)(); }});
    return *this;
  }

  TypeInfo& Info() { return _info; }

 private:
  TypeInfo& _info;
};

template <class C>
const TypeInfo* RegisterType(const char* fullName, void (*describe)(TypeBuilder<C>&)) {
  TypeInfo& info = TypeRegistry::Add(typeid(C), fullName);
  detail::FillCreate<C>(info);
  TypeBuilder<C> b(info);
  describe(b);
  return &info;
}

template <class E>
void RegisterEnum(std::vector<std::pair<std::string, int>> names) {
  TypeRegistry::RegisterEnum(typeid(E), std::move(names));
}

}  // namespace engine

#define PAWTRAIL_CONCAT_INNER(a, b) a##b
#define PAWTRAIL_CONCAT(a, b) PAWTRAIL_CONCAT_INNER(a, b)
// Registers a class with the registry at start-up; the block describes base, fields and methods.
#define PAWTRAIL_REFLECT(Class, FullName)                                                         \
  static void PAWTRAIL_CONCAT(pawtrailDescribe_, __LINE__)(::engine::TypeBuilder<Class> & t);     \
  [[maybe_unused]] static const ::engine::TypeInfo* PAWTRAIL_CONCAT(pawtrailRegistered_, __LINE__) = \
      ::engine::RegisterType<Class>(FullName, &PAWTRAIL_CONCAT(pawtrailDescribe_, __LINE__));     \
  static void PAWTRAIL_CONCAT(pawtrailDescribe_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Class> & t)
