#pragma once
// The components of one kind that are enabled on active objects, kept by their activation and
// deactivation hooks, so that the renderer never walks the scene graph to find what to draw and
// "the first active one" (Light::Active, VirtualJoystick::Instance) is cheap.
//
// Each engine has its own list per kind, in activation order. A removal leaves a gap that the
// engine closes at the end of the frame, so no removal moves another entry: deactivating and
// reactivating one object leaves the others where they were, and runs replay exactly. (Swapping
// the last entry into the gap was constant time too, but made "the first one" change.)
//
//   class Light : public Component { ... ActiveSlot<Light> _activeSlot; };
//   void Light::OnActivate() { ActiveList<Light>::Add(this, _activeSlot); }
//   void Light::OnDeactivate() { ActiveList<Light>::Remove(this, _activeSlot); }
//   for (Light* l : ActiveList<Light>::All()) ...
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Engine;

class ActiveListBase {
 public:
  virtual ~ActiveListBase() = default;
  // Closes the gaps; the engine calls it at the end of the frame, when nothing walks the lists.
  virtual void Compact() = 0;

 protected:
  static size_t NewKind();
  // The current engine's list of a kind, made with `make` on first use; null without an engine.
  static ActiveListBase* OfCurrentEngine(size_t kind, std::unique_ptr<ActiveListBase> (*make)());
};

template <class T>
class ActiveList;

// An item's place in its active list, kept by the item and written by the list. An item freed
// while still listed (it never is, since destruction deactivates first) leaves no dangling entry.
template <class T>
struct ActiveSlot {
  ActiveSlot() = default;
  ActiveSlot(const ActiveSlot&) = delete;
  ActiveSlot& operator=(const ActiveSlot&) = delete;
  ~ActiveSlot();
  ActiveList<T>* list = nullptr;  // null while not in a list
  size_t index = 0;
};

template <class T>
class ActiveList final : public ActiveListBase {
  struct Entry {
    T* item;
    ActiveSlot<T>* slot;
  };

 public:
  // Walks a list in order, skipping gaps; entries added meanwhile are reached too.
  class Range {
   public:
    struct End {};
    class Iterator {
     public:
      Iterator(const std::vector<Entry>* entries, size_t i) : _entries(entries), _i(i) { Skip(); }
      T* operator*() const { return (*_entries)[_i].item; }
      Iterator& operator++() {
        ++_i;
        Skip();
        return *this;
      }
      bool operator!=(End) const { return _entries && _i < _entries->size(); }

     private:
      void Skip() {
        while (_entries && _i < _entries->size() && !(*_entries)[_i].item) ++_i;
      }
      const std::vector<Entry>* _entries;
      size_t _i;
    };
    explicit Range(const std::vector<Entry>* entries) : _entries(entries) {}
    Iterator begin() const { return Iterator(_entries, 0); }
    End end() const { return {}; }
    bool empty() const { return !(begin() != end()); }

   private:
    const std::vector<Entry>* _entries;
  };

  static void Add(T* item, ActiveSlot<T>& slot) {
    ActiveList* list = Current();
    if (!list || slot.list) return;
    slot.list = list;
    slot.index = list->_entries.size();
    list->_entries.push_back({item, &slot});
  }
  static void Remove(T* /*item*/, ActiveSlot<T>& slot) {
    // From the list the item joined, even if another engine is current now.
    if (ActiveList* list = slot.list) list->Erase(slot);
  }
  // The current engine's entries, in activation order.
  static Range All() {
    ActiveList* list = Current();
    return Range(list ? &list->_entries : nullptr);
  }
  static T* First() {
    for (T* item : All()) return item;
    return nullptr;
  }

  ActiveList() = default;
  ActiveList(const ActiveList&) = delete;
  ActiveList& operator=(const ActiveList&) = delete;
  ~ActiveList() override {
    for (Entry& e : _entries)
      if (e.slot) e.slot->list = nullptr;
  }

  void Compact() override {
    if (_gaps == 0) return;
    size_t kept = 0;
    for (Entry& e : _entries)
      if (e.item) {
        e.slot->index = kept;
        _entries[kept++] = e;
      }
    _entries.resize(kept);
    _gaps = 0;
  }

 private:
  friend struct ActiveSlot<T>;
  void Erase(ActiveSlot<T>& slot) {
    slot.list = nullptr;
    if (slot.index >= _entries.size() || _entries[slot.index].slot != &slot) return;
    _entries[slot.index] = {nullptr, nullptr};
    ++_gaps;
  }
  static ActiveList* Current() {
    static const size_t kind = NewKind();
    return static_cast<ActiveList*>(
        OfCurrentEngine(kind, []() -> std::unique_ptr<ActiveListBase> { return std::make_unique<ActiveList>(); }));
  }
  std::vector<Entry> _entries;
  size_t _gaps = 0;
};

template <class T>
ActiveSlot<T>::~ActiveSlot() {
  if (list) list->Erase(*this);
}

}  // namespace engine
