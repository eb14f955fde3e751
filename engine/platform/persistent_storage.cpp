#include "engine/platform/persistent_storage.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void PersistentStorage::Committed() {
#if defined(__EMSCRIPTEN__)
  // web/storage.js coalesces requests that arrive while a sync is running.
  EM_ASM({
    if (Module.pawtrailSyncStorage) Module.pawtrailSyncStorage();
  });
#endif
}

}  // namespace engine
