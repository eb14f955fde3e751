#pragma once
// A public list of callbacks that subscribers add themselves to and remove themselves from;
// raising it calls each in subscription order, and raising it with no subscriber does nothing.
//
//   sense->OnEnterDetection.Add(this, [this](engine::SceneObject* go) { Track(go); });
//   sense->OnEnterDetection.Remove(this);
//
// A callback may add or remove subscriptions while the list is raised: the raise goes on over
// the subscriptions as they were when it began, skipping any removed meanwhile.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Tessel {

template <class... Args>
class MulticastCallback {
 public:
  using Callback = std::function<void(Args...)>;
  using Subscription = uint64_t;

  // `owner` identifies the subscriber for Remove(owner); it may be null.
  Subscription Add(const void* owner, Callback callback) {
    _entries.push_back({++_lastId, owner, std::move(callback)});
    return _lastId;
  }
  Subscription Add(Callback callback) { return Add(nullptr, std::move(callback)); }
  void Remove(Subscription subscription) {
    std::erase_if(_entries, [&](const Entry& e) { return e.id == subscription; });
  }
  // Every subscription of this owner.
  void Remove(const void* owner) {
    if (owner) std::erase_if(_entries, [&](const Entry& e) { return e.owner == owner; });
  }
  void Clear() { _entries.clear(); }

  bool Empty() const { return _entries.empty(); }
  int Count() const { return static_cast<int>(_entries.size()); }

  void Invoke(Args... args) const {
    // Entries stay sorted by id, so the raise walks them by id and finds its place again after
    // every call, whatever that call added or removed.
    const Subscription last = _lastId;
    Subscription done = 0;
    for (;;) {
      auto next = std::upper_bound(_entries.begin(), _entries.end(), done,
                                   [](Subscription id, const Entry& e) { return id < e.id; });
      if (next == _entries.end() || next->id > last) return;
      done = next->id;
      Callback call = next->callback;  // the entry may be removed while it runs
      call(args...);
    }
  }

 private:
  struct Entry {
    Subscription id;
    const void* owner;
    Callback callback;
  };
  std::vector<Entry> _entries;
  Subscription _lastId = 0;
};

}  // namespace Tessel
