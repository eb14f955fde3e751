/*
 * Turns a "Class.Operation" text and a target object into a reflected method call, and reads and
 * writes that pair as JSON. Resolve is the shared check: Read uses it to refuse bad names while
 * loading, and Invoke runs it again on each call before looking for the component on the target.
 */
#include "engine/ui/bound_operation.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

// A null type is the sign of failure, with the reason in error; callers test the type before using
// the rest.
BoundOperation::Resolved BoundOperation::Resolve(const std::string& operation) {
  Resolved r;
  // Splits at the last dot: "PathFollower.Play" gives class PathFollower and method Play, while
  // ".Play" and "Play." are refused.
  size_t dot = operation.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == operation.size()) {
    r.error = "an operation is written \"Class.Operation\", found \"" + operation + "\"";
    return r;
  }
  std::string className = operation.substr(0, dot);
  r.method = operation.substr(dot + 1);
  r.type = TypeRegistry::FindByName(className);
  if (!r.type || !r.type->IsObject()) {
    r.error = "unknown operation \"" + operation + "\": no component class named " + className;
    r.type = nullptr;
  } else if (!r.type->FindMethod(r.method)) {
    r.error = "unknown operation \"" + operation + "\": " + className + " has no public operation " + r.method;
    r.type = nullptr;
  }
  return r;
}

namespace {
// Takes the first component of the type or of one derived from it, so a second match on the same
// object is not reached.
Component* FindComponentOf(const SceneObject& target, const TypeInfo* type) {
  for (Component* c : target.GetComponents<Component>()) {
    const TypeInfo* t = c->Type();
    if (t && t->IsA(type)) return c;
  }
  return nullptr;
}
}  // namespace

bool BoundOperation::Invoke(const Object* context) const {
  Resolved r = Resolve(operation);
  if (!r.type) {
    Log::Error(r.error, context);
    return false;
  }
  SceneObject* t = target.Get();
  if (!t) {
    Log::Error("the target of " + operation + " is gone", context);
    return false;
  }
  Component* c = FindComponentOf(*t, r.type);
  if (!c) {
    Log::Error(t->Name() + " has no " + r.type->Name() + " to call " + operation + " on", context);
    return false;
  }
  return r.type->CallMethod(c, r.method);
}

void FieldCodec<BoundOperation>::Write(const BoundOperation& v, Json& out, JsonWriteContext& ctx) {
  out = Json::object();
  WriteReference(v.target.Get(), out["target"], ctx);
  out["operation"] = v.operation;
}

void FieldCodec<BoundOperation>::Read(BoundOperation& v, const Json& in, JsonReadContext& c) {
  if (!in.is_object()) c.Fail("expected {\"target\": ..., \"operation\": \"Class.Operation\"}, found " + JsonTypeName(in));
  for (auto it = in.begin(); it != in.end(); ++it)
    if (it.key() != "target" && it.key() != "operation") {
      JsonReadContext::Scope s(c, it.key());
      c.Fail("unknown key of an operation binding");
    }
  {
    JsonReadContext::Scope s(c, "operation");
    auto op = in.find("operation");
    // The lines after a Fail count on it not returning; *op below would otherwise read past the
    // end.
    if (op == in.end()) c.Fail("an operation binding needs an \"operation\"");
    FieldCodec<std::string>::Read(v.operation, *op, c);
    BoundOperation::Resolved r = BoundOperation::Resolve(v.operation);
    if (!r.type) c.Fail(r.error);
  }
  JsonReadContext::Scope s(c, "target");
  auto target = in.find("target");
  if (target == in.end() || target->is_null()) c.Fail("an operation binding needs a \"target\" object");
  FieldCodec<Ref<SceneObject>>::Read(v.target, *target, c);
  // Runs after the target reference above has been resolved (deferred steps run in order).
  BoundOperation* slot = &v;
  // Kept because the context's path will have moved on by the time the deferred step runs, and its
  // error should still point here.
  std::vector<std::string> where = c.path;
  // Holds the addresses of v and the context, so both must stay in place until the deferred steps
  // have run.
  c.deferred.push_back([slot, where, &c]() {
    SceneObject* t = slot->target.Get();
    BoundOperation::Resolved r = BoundOperation::Resolve(slot->operation);
    // A target that is still null passes here; Invoke logs it when called.
    if (t && r.type && !FindComponentOf(*t, r.type)) {
      c.path = where;
      c.Fail("the target \"" + t->Name() + "\" has no " + r.type->Name() + " for " + slot->operation);
    }
  });
}

void FieldCodec<BoundOperation>::Copy(const BoundOperation& s, BoundOperation& d, const CopyContext& ctx) {
  FieldCodec<Ref<SceneObject>>::Copy(s.target, d.target, ctx);
  d.operation = s.operation;
}

}  // namespace engine
