// "$type"-tagged component records, on top of the type registry: the registry creates the class a
// tag names and reads and writes its fields; this file only adds the tag and the member order of
// the files (own fields first, base fields last).
#include <nlohmann/json.hpp>
#include <string>

#include "framework/data/scene_data.hpp"

namespace engine {
namespace {

const TypeInfo& ComponentDataType() {
  static const TypeInfo* info = TypeRegistry::Of<Tessel::ComponentData>();
  return *info;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The registered record class of a "$type" tag. Only ComponentData classes are accepted, by their
// full registered name, so a file cannot make the reader create anything else.
const TypeInfo& TaggedType(const Json& tag, JsonReadContext& c) {
  JsonReadContext::Scope s(c, "$type");
  if (!tag.is_string()) c.Fail("expected a class name, found " + JsonTypeName(tag));
  const std::string text = tag.get<std::string>();
  const size_t comma = text.find(',');
  const std::string name = Trim(text.substr(0, comma));
  if (comma != std::string::npos && Trim(text.substr(comma + 1)) != Tessel::kCodeModule)
    c.Fail("\"" + text + "\" names a class of another module");
  const TypeInfo* info = TypeRegistry::FindByName(name);
  if (!info || info->Name() != name || info->IsObject() || !info->IsA(&ComponentDataType()))
    c.Fail("\"" + name + "\" is not a component record class");
  if (info->IsAbstract()) c.Fail("\"" + name + "\" cannot be created");
  return *info;
}

// The ComponentData part of a freshly created record of class `type` (`self` points at that class).
Tessel::ComponentData* AsComponentData(const TypeInfo& type, void* self) {
  const TypeInfo* t = &type;
  while (t != &ComponentDataType()) {
    self = t->ToBase(self);
    t = t->Base();
  }
  return static_cast<Tessel::ComponentData*>(self);
}

const TypeInfo& RecordTypeOf(const Tessel::ComponentData& record) {
  const TypeInfo* info = TypeRegistry::Find(typeid(record));
  if (!info) throw ContentError("", "", std::string("record class not registered: ") + typeid(record).name());
  return *info;
}

std::unique_ptr<Tessel::ComponentData> CreateRecord(const TypeInfo& type) {
  return std::unique_ptr<Tessel::ComponentData>(AsComponentData(type, type.CreateRecord()));
}

}  // namespace

void FieldCodec<std::unique_ptr<Tessel::ComponentData>>::Write(const std::unique_ptr<Tessel::ComponentData>& v,
                                                                Json& out, JsonWriteContext& ctx) {
  if (!v) {
    out = nullptr;
    return;
  }
  const TypeInfo& type = RecordTypeOf(*v);
  out = Json::object();
  if (&type != &ComponentDataType()) out["$type"] = type.Name() + ", " + Tessel::kCodeModule;
  // From the most derived class to the base; `self` follows as the pointer each class expects.
  void* self = dynamic_cast<void*>(v.get());
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const FieldInfo& f : t->OwnFields()) {
      Json j;
      f.write(self, j, ctx);
      out[f.name] = std::move(j);
    }
    self = t->ToBase(self);
  }
}

void FieldCodec<std::unique_ptr<Tessel::ComponentData>>::Read(std::unique_ptr<Tessel::ComponentData>& v,
                                                               const Json& in, JsonReadContext& c) {
  if (!in.is_object()) c.Fail("expected a component record, found " + JsonTypeName(in));
  auto tag = in.find("$type");
  const TypeInfo& type = tag == in.end() ? ComponentDataType() : TaggedType(*tag, c);
  std::unique_ptr<Tessel::ComponentData> record = CreateRecord(type);
  Json fields = in;
  fields.erase("$type");
  type.ReadJson(dynamic_cast<void*>(record.get()), fields, c);
  v = std::move(record);
}

void FieldCodec<std::unique_ptr<Tessel::ComponentData>>::Copy(const std::unique_ptr<Tessel::ComponentData>& s,
                                                               std::unique_ptr<Tessel::ComponentData>& d,
                                                               const CopyContext& ctx) {
  if (!s) {
    d.reset();
    return;
  }
  const TypeInfo& type = RecordTypeOf(*s);
  d = CreateRecord(type);
  type.CopyFields(dynamic_cast<const void*>(s.get()), dynamic_cast<void*>(d.get()), ctx);
}

}  // namespace engine
