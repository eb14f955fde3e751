/*
 * Keeps one execution order per class in a map keyed by C++ type. Attach fills it during static
 * initialisation, and both Find overloads read it, climbing the registered bases where type
 * information exists.
 */
#include "framework/core/script_execution_order.hpp"

#include <unordered_map>

#include "engine/reflect/type_registry.hpp"

namespace Tessel {
namespace {
// Filled from static initialisers, so it must exist before the first of them runs.
std::unordered_map<std::type_index, ScriptExecutionOrderAttribute>& Attributes() {
  static std::unordered_map<std::type_index, ScriptExecutionOrderAttribute> attributes;
  return attributes;
}
}  // namespace

bool ScriptExecutionOrderAttribute::Attach(std::type_index type, ScriptExecutionOrderAttribute attribute) {
  // Replacing overwrites the entry in place, so pointers returned earlier by Find stay valid and
  // show the new order.
  Attributes().insert_or_assign(type, attribute);
  // The constant result lets the macro run this call as the initialiser of a static bool.
  return true;
}

const ScriptExecutionOrderAttribute* ScriptExecutionOrderAttribute::Find(const engine::TypeInfo* type) {
  auto& attributes = Attributes();
  for (const engine::TypeInfo* t = type; t; t = t->Base())
    if (auto it = attributes.find(t->CppType()); it != attributes.end()) return &it->second;
  return nullptr;
}

const ScriptExecutionOrderAttribute* ScriptExecutionOrderAttribute::Find(std::type_index type) {
  // An unregistered type has no known bases, so it can match only its own entry.
  if (const engine::TypeInfo* info = engine::TypeRegistry::Find(type)) return Find(info);
  auto& attributes = Attributes();
  auto it = attributes.find(type);
  return it == attributes.end() ? nullptr : &it->second;
}

}  // namespace Tessel
