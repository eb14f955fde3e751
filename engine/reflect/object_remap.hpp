#pragma once
// Where each object of a tree being copied went: the original's address to its copy's, for the
// references inside the tree (CopyContext::Map). Made for one copy and sized for its tree up front:
// open addressing in one array, so that adding an entry allocates nothing. The node map it replaced
// allocated a node for every object and component copied.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Object;

class ObjectRemap {
 public:
  // Room for `entries` originals (the table is kept at most half full).
  explicit ObjectRemap(size_t entries) {
    size_t capacity = 16;
    while (capacity < entries * 2) capacity *= 2;
    _slots.resize(capacity);
    _mask = capacity - 1;
  }

  // A later entry for the same original replaces the earlier one.
  void Add(const Object* original, Object* copy) {
    for (size_t i = Home(original);; i = (i + 1) & _mask) {
      auto& slot = _slots[i];
      if (!slot.first || slot.first == original) {
        slot = {original, copy};
        return;
      }
    }
  }

  // The copy of `original`, or null when it is not in the tree.
  Object* Find(const Object* original) const {
    for (size_t i = Home(original);; i = (i + 1) & _mask) {
      const auto& slot = _slots[i];
      if (slot.first == original) return slot.second;
      if (!slot.first) return nullptr;
    }
  }

 private:
  // Objects lie at least 8 bytes apart; a multiplication spreads their addresses over the table.
  size_t Home(const Object* o) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(o) >> 3) * 0x9E3779B97F4A7C15u >> 20) & _mask;
  }

  std::vector<std::pair<const Object*, Object*>> _slots;
  size_t _mask = 0;
};

}  // namespace engine
