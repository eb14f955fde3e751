// Links the framework's archive plainly, as a mistaken build would: none of its registration
// blocks is linked, so its first lookup by name must stop the program and name the library.
#include <cstdio>

#include "engine/reflect/type_registry.hpp"

int main() {
  if (engine::TypeRegistry::FindByName("Tessel.UpdateSystem")) return 0;
  std::puts("Tessel.UpdateSystem is an unknown class");
  return 0;
}
