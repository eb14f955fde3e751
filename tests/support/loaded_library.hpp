#pragma once
// Whether the shared library of this name is loaded in the process; asking does not load it.
#include <dlfcn.h>

namespace testing_support {

inline bool LibraryLoaded(const char* soname) {
  void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

}  // namespace testing_support
