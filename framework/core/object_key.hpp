#pragma once
// Registries keyed by engine objects use the object's handle (slot and generation), not its
// address: a freed object's address can come back for a new one, its handle never does, and a
// weak reference to a dead object still hashes and compares as itself.
#include <cstdint>
#include <functional>

#include "engine/core/object.hpp"

namespace Tessel {

inline uint64_t ObjectKey(engine::ObjectHandle handle) {
  return static_cast<uint64_t>(handle.generation) << 32 | handle.index;
}
inline uint64_t ObjectKey(const engine::Object& object) { return ObjectKey(object.Handle()); }

// Hash and equality for engine::Ref<T> keys of unordered containers.
struct RefHash {
  template <class T>
  size_t operator()(const engine::Ref<T>& ref) const {
    return std::hash<uint64_t>{}(ObjectKey(ref.Handle()));
  }
};
struct SameRef {
  template <class T>
  bool operator()(const engine::Ref<T>& a, const engine::Ref<T>& b) const {
    return a.Handle() == b.Handle();
  }
};

}  // namespace Tessel
