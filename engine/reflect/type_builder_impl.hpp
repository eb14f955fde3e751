/*
 * Fills a description with functions that create an instance of C, as an Object or as a plain
 * record, and leaves them empty when C is abstract or has no default constructor, so that creation
 * then returns null.
 */
#pragma once
// Creation functions filled in for each registered class.
#include <memory>
#include <type_traits>

namespace engine::detail {

template <class C>
void FillCreate(TypeInfo& info) {
  if constexpr (std::is_base_of_v<Object, C>) {
    info._isObject = true;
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

}  // namespace engine::detail
