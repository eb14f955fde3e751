/*
 * Keeps one table of type descriptions for the whole program, found by C++ type, full name or
 * short name, and uses them to copy, write, read and call instances through untyped pointers.
 * Registration blocks fill the table through Add during start-up. The operations on instances
 * share one pattern: convert an Object pointer to the class's own pointer, build a Chain that
 * holds the right pointer for each base, then call the functions stored with each field or method.
 * Copying and writing start at the root class, while reading and calling search from the most
 * derived class.
 */
#include "engine/reflect/type_registry.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/object.hpp"
#include "engine/reflect/class_manifest.hpp"

namespace engine {
namespace {
struct Registry {
  // Owns the descriptions. The other maps and the list hold plain pointers to them, which survive
  // rehashing because each TypeInfo has its own allocation.
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  std::unordered_map<const std::type_info*, const TypeInfo*> byTypeInfo;  // what byType found, by address
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::string, std::vector<TypeInfo*>> byShortName;
  std::vector<TypeInfo*> ordered;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums;
};
Registry& Get() {
  // Built at the first call, since registration blocks in other files can run before this file's
  // own statics are initialised.
  static Registry r;
  return r;
}
std::string ShortOf(const std::string& full) {
  // Cuts after the last separator: "game::Walker" gives "Walker", and a name without a separator
  // is returned whole.
  size_t p = full.find_last_of(".+:");
  return p == std::string::npos ? full : full.substr(p + 1);
}
}  // namespace

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

std::string JsonReadContext::IndexPart(size_t index) {
  static const auto kShort = [] {
    std::array<std::string, 32> parts;
    for (size_t i = 0; i < parts.size(); ++i) parts[i] = "[" + std::to_string(i) + "]";
    return parts;
  }();
  // Indexes 0 to 31 come from the table; from 32 on the text is built at each call.
  return index < kShort.size() ? kShort[index] : "[" + std::to_string(index) + "]";
}

std::string JsonReadContext::PathText() const {
  std::string s;
  for (const auto& p : path) {
    // An index gets no dot before it: the parts "items", "[2]" and "speed" give "items[2].speed".
    if (!s.empty() && !p.empty() && p[0] != '[') s += '.';
    s += p;
  }
  return s;
}

void JsonReadContext::RunDeferred() {
  // Deferred steps can add more (references inside records read late); run until none are left.
  for (size_t i = 0; i < deferred.size(); ++i) {
    // Moved out before it runs, because a step that appends to the list can make the vector
    // reallocate and destroy the function being executed.
    auto step = std::move(deferred[i]);
    step();
  }
  deferred.clear();
}

TypeInfo& TypeRegistry::Add(std::type_index t, const std::string& fullName) {
  Registry& r = Get();
  auto& slot = r.byType[t];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    r.ordered.push_back(slot.get());
  } else {
    // Registered twice (for example a header included twice): keep one description.
    slot->_fields.clear();
    slot->_methods.clear();
  }
  slot->_type = t;
  slot->_name = fullName;
  slot->_shortName = ShortOf(fullName);
  r.byName[fullName] = slot.get();
  auto& shorts = r.byShortName[slot->_shortName];
  // A second entry for the same class would make its short name look ambiguous to FindByName,
  // which then returns null.
  if (std::find(shorts.begin(), shorts.end(), slot.get()) == shorts.end()) shorts.push_back(slot.get());
  return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& t) {
  // A type_index hashes the type's mangled name, a walk over tens of bytes at every lookup (every
  // Object::Type(), so every copy of a component). A class's type_info is one object, so its
  // address finds what the name found before; descriptions are never removed, and a type not
  // registered yet is not remembered. Lookups come from the main thread only.
  Registry& r = Get();
  if (auto it = r.byTypeInfo.find(&t); it != r.byTypeInfo.end()) return it->second;
  const TypeInfo* info = Find(std::type_index(t));
  if (info) r.byTypeInfo.emplace(&t, info);
  return info;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) {
  Registry& r = Get();
  auto it = r.byType.find(t);
  return it == r.byType.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindByName(const std::string& name) {
  // Every lookup by name runs after start-up, when all registration blocks that were linked have run.
  [[maybe_unused]] static const bool linked = (RequireLinkedClasses(), true);
  Registry& r = Get();
  auto it = r.byName.find(name);
  if (it != r.byName.end()) return it->second;
  auto s = r.byShortName.find(name);
  if (s != r.byShortName.end() && s->second.size() == 1) return s->second.front();
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  auto& o = Get().ordered;
  return {o.begin(), o.end()};
}

void TypeRegistry::RegisterEnum(std::type_index t, std::vector<std::pair<std::string, int>> names) {
  Get().enums[t] = std::move(names);
}

const std::vector<std::pair<std::string, int>>* TypeRegistry::EnumNames(std::type_index t) {
  auto& e = Get().enums;
  auto it = e.find(t);
  return it == e.end() ? nullptr : &it->second;
}

const TypeInfo* TypeInfo::Base() const {
  // A lookup that finds nothing leaves _base null and is repeated at the next call, so a base
  // registered after its derived class is still found.
  if (!_base && _baseType) _base = TypeRegistry::Find(*_baseType);
  return _base;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == other) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->Base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->_fields) out.push_back(&f);
  return out;
}

// Searches this class before its bases, so a field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const auto& f : t->_fields)
      if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& name) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const auto& m : t->_methods)
      if (m.name == name) return &m;
  return nullptr;
}

std::unique_ptr<Object> TypeInfo::CreateObject() const { return _create ? _create() : nullptr; }
// The caller owns the record and frees it with DestroyRecord of the same TypeInfo, which casts it
// back to its real type before deleting.
void* TypeInfo::CreateRecord() const { return _createRecord ? _createRecord() : nullptr; }
void TypeInfo::DestroyRecord(void* p) const {
  if (_destroyRecord && p) _destroyRecord(p);
}

// The class chain from the most derived class to the root, with the pointer converted for each
// class. Fixed size: no allocation on the copy path of Instantiate.
struct Chain {
  static constexpr int kMax = 16;
  const TypeInfo* type[kMax];
  void* ptr[kMax];
  int count = 0;
  Chain(const TypeInfo* self, void* p) {
    for (const TypeInfo* t = self; t && count < kMax; t = t->Base()) {
      type[count] = t;
      ptr[count++] = p;
      p = t->ToBase(p);
    }
  }
};

void TypeInfo::CopyFields(const void* src, void* dst, const CopyContext& ctx) const {
  void* s = _isObject ? const_cast<void*>(FromObject(static_cast<const Object*>(src))) : const_cast<void*>(src);
  void* d = _isObject ? FromObject(static_cast<Object*>(dst)) : dst;
  // Both chains start at this class, so index i means the same class in each. This holds only if
  // src and dst are both instances of this class.
  Chain sc(this, s), dc(this, d);
  for (int i = dc.count - 1; i >= 0; --i)
    for (const auto& f : dc.type[i]->_fields) f.copy(sc.ptr[i], dc.ptr[i], ctx);
}

void TypeInfo::WriteJson(const void* self, Json& out, JsonWriteContext& ctx) const {
  void* p = _isObject ? const_cast<void*>(FromObject(static_cast<const Object*>(self))) : const_cast<void*>(self);
  // An object passed in keeps its other members; any other value is replaced by an empty object.
  if (!out.is_object()) out = Json::object();
  Chain c(this, p);
  // Root class first, so base fields lead in the output. If a derived class repeats a base field's
  // name, its value is written last and replaces the base's.
  for (int i = c.count - 1; i >= 0; --i)
    for (const auto& f : c.type[i]->_fields) {
      Json j;
      f.write(c.ptr[i], j, ctx);
      out[f.name] = std::move(j);
    }
}

void TypeInfo::ReadJson(void* self, const Json& in, JsonReadContext& ctx) const {
  if (!in.is_object()) ctx.Fail("expected an object with the fields of " + _name + ", found " + JsonTypeName(in));
  void* p = _isObject ? FromObject(static_cast<Object*>(self)) : self;
  Chain c(this, p);
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& key = it.key();
    bool found = false;
    // Searches from the most derived class and stops at the first match, so a repeated name goes
    // to the same field whose value WriteJson leaves in the output.
    for (int i = 0; i < c.count && !found; ++i) {
      for (const auto& f : c.type[i]->_fields) {
        if (f.name != key) continue;
        // Keeps the key on the path while the field is read, so that an error names the full path.
        // It is removed even when the read throws.
        JsonReadContext::Scope s(ctx, key);
        f.read(c.ptr[i], it.value(), ctx);
        found = true;
        break;
      }
    }
    if (!found && !ctx.allowUnknownFields) {
      JsonReadContext::Scope s(ctx, key);
      ctx.Fail("unknown field of " + _name);
    }
  }
}

bool TypeInfo::CallMethod(void* self, const std::string& name) const {
  void* p = _isObject ? FromObject(static_cast<Object*>(self)) : self;
  Chain c(this, p);
  // The most derived class comes first and only the first match is called; a base method of the
  // same name does not run as well.
  for (int i = 0; i < c.count; ++i)
    for (const auto& m : c.type[i]->_methods)
      if (m.name == name) {
        m.call(c.ptr[i]);
        return true;
      }
  return false;
}

}  // namespace engine
