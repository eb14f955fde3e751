#pragma once
// Random identifiers for entities and resources.
#include <string>

namespace Tessel {

// A random version-4 GUID in its 36-character lowercase form, for example
// "3f2b8c1e-9a4d-4e7f-b215-6c0d9e8a7b14". Drawn from the operating system's entropy, never from
// the engine's seeded generator, so ids stay unique across runs that replay the same seed.
std::string NewGuid();

}  // namespace Tessel
