#pragma once
// An operation bound in content: a target object and "Class.Operation", a public operation
// registered with the class (t.Method) on a component of that class on the target, such as
//
//   {"target": "winPopup", "operation": "UI_WinPopup.NextLevel"}
//
// Reading checks the binding: an unknown class or operation, or a target without a component of
// the class, is a content error naming the file and the field.
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/field_codec.hpp"

namespace engine {

struct BoundOperation {
  Ref<SceneObject> target;
  std::string operation;

  // Calls the operation; false, with an error line, when the target or its component is gone.
  bool Invoke(const Object* context = nullptr) const;

  // Resolves "Class.Operation" against the registry; the reason it cannot when it cannot.
  struct Resolved {
    const TypeInfo* type = nullptr;
    std::string method;
    std::string error;
  };
  static Resolved Resolve(const std::string& operation);
};

template <>
struct FieldCodec<BoundOperation> {
  static constexpr bool kIsReference = true;
  static void Write(const BoundOperation& v, Json& out, JsonWriteContext& ctx);
  static void Read(BoundOperation& v, const Json& in, JsonReadContext& c);
  static void Copy(const BoundOperation& s, BoundOperation& d, const CopyContext& ctx);
};

}  // namespace engine
