/*
 * Produces readable class names for logs. Both functions ask the type registry first and otherwise
 * demangle the compiler's name, with dots in place of double colons; the short form then cuts off
 * everything before the class itself.
 */
#include "framework/core/type_names.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/reflect/type_registry.hpp"

namespace Tessel {
namespace {

std::string Demangled(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // If demangling fails, the raw name is used, so the result is never empty for want of a
  // translation.
  std::string name = status == 0 && text ? text.get() : mangled;
  std::string dotted;
  dotted.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

}  // namespace

std::string FullTypeName(std::type_index type) {
  if (const engine::TypeInfo* info = engine::TypeRegistry::Find(type)) return info->Name();
  return Demangled(type.name());
}

std::string ShortTypeName(std::type_index type) {
  if (const engine::TypeInfo* info = engine::TypeRegistry::Find(type)) return info->ShortName();
  std::string full = Demangled(type.name());
  // Template arguments may hold dots of their own; the name ends at the last dot before them.
  size_t end = full.find('<');
  // For "a.B<c.D>" the search runs backwards from the "<" at 3, finds the dot at 1 and returns
  // "B<c.D>".
  size_t dot = full.rfind('.', end == std::string::npos ? std::string::npos : end);
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace Tessel
