#pragma once
// The components of one kind that are enabled on active objects, kept by their activation and
// deactivation hooks, so the renderer never walks the scene graph to find what to draw.
// Removal swaps the last entry in, so it is constant time; the order is not stable.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class ActiveList {
 public:
  static void Add(T* item, size_t& slot) {
    slot = Items().size();
    Items().push_back(item);
  }
  static void Remove(T* item, size_t& slot) {
    auto& v = Items();
    if (slot >= v.size() || v[slot] != item) return;
    v[slot] = v.back();
    v[slot]->_activeSlot = slot;
    v.pop_back();
    slot = kNone;
  }
  static const std::vector<T*>& All() { return Items(); }
  static constexpr size_t kNone = static_cast<size_t>(-1);

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
