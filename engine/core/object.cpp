/*
 * Constructing an object claims a table slot, reusing a freed one before growing the table;
 * destroying it empties the slot, raises its generation so older handles stop resolving, and puts
 * the index up for reuse.
 */
#include "engine/core/object.hpp"

#include <typeinfo>
#include <vector>

#include "engine/reflect/type_registry.hpp"

namespace engine {
Object::Object() {
  detail::ObjectTable& t = detail::Objects();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  _handle = {index, t.slots[index].generation};
}

Object::~Object() {
  detail::ObjectTable& t = detail::Objects();
  detail::ObjectSlot& s = t.slots[_handle.index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(_handle.index);
}

std::string Object::ToString() const {
  const TypeInfo* t = Type();
  // An unregistered class falls back to the compiler's own type name.
  return t ? t->ShortName() : std::string(typeid(*this).name());
}

const TypeInfo* Object::Type() const { return TypeRegistry::Find(typeid(*this)); }

}  // namespace engine
