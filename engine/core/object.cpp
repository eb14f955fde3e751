#include "engine/core/object.hpp"

#include <typeinfo>
#include <vector>

#include "engine/reflect/type_registry.hpp"

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{1};  // slot 0 stays empty
  std::vector<uint32_t> free;
};
Table& GetTable() {
  static Table table;
  return table;
}
}  // namespace

Object::Object() {
  Table& t = GetTable();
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
  Table& t = GetTable();
  Slot& s = t.slots[_handle.index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(_handle.index);
}

Object* Object::Resolve(ObjectHandle h) {
  if (h.index == 0) return nullptr;
  Table& t = GetTable();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

std::string Object::ToString() const {
  const TypeInfo* t = Type();
  return t ? t->ShortName() : std::string(typeid(*this).name());
}

const TypeInfo* Object::Type() const { return TypeRegistry::Find(typeid(*this)); }

}  // namespace engine
