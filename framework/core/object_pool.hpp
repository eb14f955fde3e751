#pragma once
// A pool that hands out items made by a factory and takes them back for reuse:
//
//   ObjectPool<Bullet*> pool([] { return new Bullet(); }, 16);   // 16 made at once
//   Bullet* b = pool.GetItem();                                 // a free one, or a new one
//   pool.ReleaseItem(b);
//
// Free items are found by a cyclic search that starts after the item handed out last, so items
// are reused in turn rather than always the first. The pool never shrinks and never destroys
// its items. Hash and KeyEqual are for the map of handed-out items (see object_key.hpp for
// engine references).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace Tessel {

template <class T>
class ObjectPoolContainer {
 public:
  explicit ObjectPoolContainer(T item) : _item(std::move(item)) {}

  T& Item() { return _item; }
  const T& Item() const { return _item; }
  void SetItem(T item) { _item = std::move(item); }
  // True while the item is handed out.
  bool Used() const { return _used; }
  void Consume() { _used = true; }
  void Release() { _used = false; }

 private:
  T _item;
  bool _used = false;
};

namespace detail {
// An item as text for the pool's warnings.
template <class T>
std::string PoolItemText(const T& item) {
  if constexpr (requires { item->ToString(); }) {  // pointers and weak references to objects
    return item ? item->ToString() : "null";
  } else if constexpr (requires(std::ostream& os) { os << item; }) {
    std::ostringstream os;
    os << item;
    return os.str();
  } else {
    return "(item)";
  }
}
}  // namespace detail

template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class ObjectPool {
 public:
  using Container = ObjectPoolContainer<T>;

  ObjectPool(std::function<T()> factoryFunc, int initialSize) : factoryFunc(std::move(factoryFunc)) {
    const size_t reserve = initialSize > 0 ? static_cast<size_t>(initialSize) : 0;
    list.reserve(reserve);
    lookup.reserve(reserve);
    Warm(initialSize);
  }

  // A free item, or a new one when every item is handed out.
  T GetItem() {
    Container* chosen = nullptr;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
      ++lastIndex;
      if (lastIndex > count - 1) lastIndex = 0;
      if (!list[static_cast<size_t>(lastIndex)]->Used()) {
        chosen = list[static_cast<size_t>(lastIndex)].get();
        break;
      }
    }
    if (!chosen) chosen = CreateConatiner();
    chosen->Consume();
    lookup[chosen->Item()] = chosen;
    return chosen->Item();
  }

  void ReleaseItem(const T& item) {
    auto it = lookup.find(item);
    if (it == lookup.end()) {
      engine::Log::Warning("This object pool does not contain the item provided: " + detail::PoolItemText(item));
      return;
    }
    it->second->Release();
    lookup.erase(it);
  }
  // For callers holding the item untyped; it must hold a T (std::bad_any_cast otherwise).
  void ReleaseItem(const std::any& item) { ReleaseItem(std::any_cast<const T&>(item)); }

  // Containers ever made.
  int Count() const { return static_cast<int>(list.size()); }
  // Items handed out now.
  int CountUsedItems() const { return static_cast<int>(lookup.size()); }

 private:
  void Warm(int capacity) {
    for (int i = 0; i < capacity; ++i) CreateConatiner();
  }
  Container* CreateConatiner() {
    list.push_back(std::make_unique<Container>(factoryFunc()));
    return list.back().get();
  }

  std::vector<std::unique_ptr<Container>> list;  // creation order; containers keep their address
  std::unordered_map<T, Container*, Hash, KeyEqual> lookup;
  std::function<T()> factoryFunc;
  int32_t lastIndex = 0;
};

}  // namespace Tessel
