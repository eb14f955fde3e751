#pragma once
// Base of everything a scene can hold (scene objects, components, data assets), and the weak
// reference Ref<T>. Each object owns a slot in a process-wide table; a slot carries a
// generation counter that changes when its object dies, so a Ref to a dead object reads empty
// instead of dangling (the same idea as generation-checked ids in physics engines).
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class TypeInfo;

struct ObjectHandle {
  uint32_t index = 0;       // 0 means none
  uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle Handle() const { return _handle; }
  // Text for logs; scene objects give their name, components "Name (Type)".
  virtual std::string ToString() const;
  // The registered class of this object, or null when the class is not registered.
  const TypeInfo* Type() const;
  // A process-unique number, stable for the object's life (0 is never used). Slots are reused,
  // so the slot's generation is part of it: an id repeats only after one slot has served 2^32
  // objects.
  uint64_t InstanceId() const { return (static_cast<uint64_t>(_handle.generation) << 32) | _handle.index; }

  // Resolves a handle to its live object, or null.
  static Object* Resolve(ObjectHandle handle);

 private:
  ObjectHandle _handle;
};

namespace detail {
// The process-wide table of object slots (object.cpp hands them out); here so that resolving a
// handle, done many times a frame, is inlined.
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct ObjectTable {
  std::vector<ObjectSlot> slots{1};  // slot 0 stays empty
  std::vector<uint32_t> free;
};
inline ObjectTable& Objects() {
  static ObjectTable table;
  return table;
}
}  // namespace detail

inline Object* Object::Resolve(ObjectHandle h) {
  if (h.index == 0) return nullptr;
  const std::vector<detail::ObjectSlot>& slots = detail::Objects().slots;
  if (h.index >= slots.size()) return nullptr;
  const detail::ObjectSlot& s = slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    _ptr = target;
    _handle = target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{};
  }

  // Null once the target has been destroyed.
  T* Get() const {
    if (!_ptr) return nullptr;
    return Object::Resolve(_handle) ? _ptr : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  ObjectHandle Handle() const { return _handle; }
  // The pointer as stored, without the liveness check: only for identity comparisons.
  T* Unchecked() const { return _ptr; }

 private:
  T* _ptr = nullptr;
  ObjectHandle _handle;
};

// True when the reference is empty or its target has been destroyed. A raw pointer cannot tell:
// it dangles once its object is freed, so there is deliberately no form that takes one; hold a
// Ref<T> (or the object's handle) to ask.
template <class T>
bool IsDestroyed(const Ref<T>& ref) {
  return ref.Get() == nullptr;
}
inline bool IsDestroyed(ObjectHandle handle) { return Object::Resolve(handle) == nullptr; }
template <class T>
bool IsDestroyed(T*) = delete;

}  // namespace engine
