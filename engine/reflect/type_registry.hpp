#pragma once
// The type registry: every component, data asset and record class registers its full name, its
// base and its authored fields in declaration order. Creating by name, copying (Instantiate,
// component copies) and JSON reading and writing (content files, save files) all go through it.
//
// This header is what users of the registry need; it declares the JSON type but does not
// define it. A registration block includes engine/reflect/type_builder.hpp (the builder and the
// field codecs); code that reads or writes JSON values includes <nlohmann/json.hpp>.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/reflect/object_remap.hpp"

namespace engine {

class Object;
class Palette;
class TypeInfo;
template <class C>
class TypeBuilder;  // engine/reflect/type_builder.hpp
namespace detail {
template <class C>
void FillCreate(TypeInfo& info);
}

// Ordered: files we write keep their fields in declaration order.
using Json = nlohmann::ordered_json;

// "a string", "a list", ...: for error messages about a value of the wrong kind.
std::string JsonTypeName(const Json& j);

// A content or data error: names the file and the field path it happened at.
class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& path, const std::string& what)
      : std::runtime_error(Compose(file, path, what)), _file(file), _path(path), _detail(what) {}
  const std::string& File() const { return _file; }
  const std::string& Path() const { return _path; }
  const std::string& Detail() const { return _detail; }

 private:
  static std::string Compose(const std::string& file, const std::string& path, const std::string& what) {
    std::string s = file.empty() ? std::string("<data>") : file;
    if (!path.empty()) s += ", field " + path;
    return s + ": " + what;
  }
  std::string _file, _path, _detail;
};

// Maps objects of a copied tree to their copies so that references inside the tree follow.
struct CopyContext {
  const ObjectRemap* remap = nullptr;
  Object* Map(Object* o) const {
    if (!o || !remap) return o;
    Object* copy = remap->Find(o);
    return copy ? copy : o;
  }
};

struct JsonReadContext {
  std::string file;
  std::vector<std::string> path;  // field path for errors
  // Resolves a reference value (as written in a content file) to an object of the wanted type.
  // Called after every object of the file exists. Null resolver: references must be null.
  std::function<Object*(const Json& value, const TypeInfo* wanted, const std::string& where)> resolveRef;
  std::vector<std::function<void()>> deferred;  // run once the whole file is read
  bool allowUnknownFields = false;               // data files ignore unknown keys; content does not
  const Palette* palette = nullptr;              // colour keys; only content files have one
  // Told of every colour read, with the palette key it came from ("" for a plain colour), so
  // that the reader can remember which fields follow the palette.
  std::function<void(const void* colour, const std::string& key)> onColourRead;

  std::string PathText() const;
  // The path part of a list's item `index`: "[index]". Content reads one for every item of every
  // list, so the short ones are made ready once.
  static std::string IndexPart(size_t index);
  [[noreturn]] void Fail(const std::string& what) const { throw ContentError(file, PathText(), what); }
  struct Scope {
    JsonReadContext& c;
    Scope(JsonReadContext& ctx, std::string part) : c(ctx) { c.path.push_back(std::move(part)); }
    ~Scope() { c.path.pop_back(); }
  };
  void RunDeferred();
};

struct JsonWriteContext {
  // Writes a reference; without it references are written as null.
  std::function<Json(const Object* target)> writeRef;
};

struct FieldInfo {
  std::string name;
  std::type_index type{typeid(void)};
  bool isReference = false;
  // `self` points at an instance of the declaring class.
  std::function<void(const void* self, Json& out, JsonWriteContext& ctx)> write;
  std::function<void(void* self, const Json& in, JsonReadContext& ctx)> read;
  std::function<void(const void* src, void* dst, const CopyContext& ctx)> copy;
  std::function<void*(void* self)> address;
};

struct MethodInfo {
  std::string name;
  std::function<void(void* self)> call;  // `self` points at an instance of the declaring class
};

class TypeInfo {
 public:
  const std::string& Name() const { return _name; }
  const std::string& ShortName() const { return _shortName; }
  std::type_index CppType() const { return _type; }
  const TypeInfo* Base() const;
  bool IsA(const TypeInfo* other) const;
  bool IsObject() const { return _isObject; }
  bool IsAbstract() const { return !_create && !_createRecord; }
  // sizeof the class: the bytes a field of an instance can lie in.
  size_t Size() const { return _size; }
  // Components: the repeated hooks the class leaves to Component's own versions (RepeatedHook
  // bits, see InheritedRepeatedHooks in component.hpp); 0 for other classes.
  uint8_t InheritedHooks() const { return _inheritedHooks; }

  // Own fields only, in declaration order; AllFields gives base fields first.
  const std::vector<FieldInfo>& OwnFields() const { return _fields; }
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(const std::string& name) const;
  const MethodInfo* FindMethod(const std::string& name) const;

  // Objects: create a fresh default instance (not attached to anything).
  std::unique_ptr<Object> CreateObject() const;
  // Records: create, destroy.
  void* CreateRecord() const;
  void DestroyRecord(void* p) const;

  // `self` is an instance of this class: an Object* for object types, the record pointer otherwise.
  void CopyFields(const void* src, void* dst, const CopyContext& ctx) const;
  void WriteJson(const void* self, Json& out, JsonWriteContext& ctx) const;
  void ReadJson(void* self, const Json& in, JsonReadContext& ctx) const;
  bool CallMethod(void* self, const std::string& name) const;

  // Converts a pointer to an instance of this class to a pointer to its base class part.
  void* ToBase(void* self) const { return _toBase ? _toBase(self) : self; }
  // Converts an Object* of this class to the pointer its field accessors expect.
  void* FromObject(Object* o) const { return _fromObject ? _fromObject(o) : o; }
  const void* FromObject(const Object* o) const { return FromObject(const_cast<Object*>(o)); }

 private:
  template <class C>
  friend class TypeBuilder;
  template <class C>
  friend void detail::FillCreate(TypeInfo& info);
  friend class TypeRegistry;

  std::string _name, _shortName;
  std::type_index _type{typeid(void)};
  std::optional<std::type_index> _baseType;
  mutable const TypeInfo* _base = nullptr;
  bool _isObject = false;
  uint8_t _inheritedHooks = 0;
  size_t _size = 0;
  std::vector<FieldInfo> _fields;
  std::vector<MethodInfo> _methods;
  std::function<std::unique_ptr<Object>()> _create;
  std::function<void*()> _createRecord;
  std::function<void(void*)> _destroyRecord;
  std::function<void*(void*)> _toBase;
  std::function<void*(Object*)> _fromObject;
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(const std::type_info& t);
  static const TypeInfo* Find(std::type_index t);
  // Full name first; a short name is accepted when exactly one class has it.
  static const TypeInfo* FindByName(const std::string& name);
  template <class T>
  static const TypeInfo* Of() {
    return Find(typeid(T));
  }
  static std::vector<const TypeInfo*> All();
  // Enumerations: names for values, so content can say "Leash" instead of 0.
  static void RegisterEnum(std::type_index t, std::vector<std::pair<std::string, int>> names);
  static const std::vector<std::pair<std::string, int>>* EnumNames(std::type_index t);

  static TypeInfo& Add(std::type_index t, const std::string& fullName);
};

}  // namespace engine
