#pragma once
// Class names for log lines. A class registered with the type registry goes by its registered
// name ("Tessel.UpdateSystem"); any other by its C++ name with "." between namespaces.
#include <string>
#include <typeindex>

namespace Tessel {

std::string FullTypeName(std::type_index type);
// Without namespaces or enclosing classes: "UpdateSystem".
std::string ShortTypeName(std::type_index type);

}  // namespace Tessel
