#pragma once
// A public list of callbacks that subscribers add themselves to and remove themselves from;
// raising it calls each in subscription order, and raising it with no subscriber does nothing.
//
//   loader->OnLevelLoaded.Add(this, [this] { Reset(); });   // `this`: a component, a system
//   loader->OnLevelLoaded.Remove(this);                     // every subscription of this owner
//
// The owner is an engine object, held by handle: once it has been destroyed its subscriptions
// are skipped and dropped, so a subscriber that dies without removing itself is never called
// (levels are destroyed on every load). Code that is not an engine object subscribes without an
// owner and removes what it added by the returned subscription:
//
//   auto subscription = ui->OnOpen.Add([](Tessel::UIPanel* panel) { ... });
//   ui->OnOpen.Remove(subscription);
//
// A callback may add or remove subscriptions while the list is raised: the raise goes on over
// the subscriptions as they were when it began, skipping any removed, and any whose owner was
// destroyed, meanwhile. It may even destroy the object that holds the list: the raise then
// stops.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace Tessel {

namespace detail {
void ReportSubscriptionWithoutOwner();
}

template <class... Args>
class MulticastCallback {
 public:
  using Callback = std::function<void(Args...)>;
  // Identifies one subscription for Remove; 0 is never given out.
  using Subscription = uint64_t;

  MulticastCallback() = default;
  // Subscriptions belong to the object that raises them; a copy would call them twice.
  MulticastCallback(const MulticastCallback&) = delete;
  MulticastCallback& operator=(const MulticastCallback&) = delete;
  ~MulticastCallback() {
    for (Raise* raise = _raising; raise; raise = raise->outer) raise->listGone = true;
  }

  // Subscribes on behalf of `owner`, which must be alive: a null owner (often a Ref whose
  // target is gone) is reported and subscribes nothing, returning 0.
  Subscription Add(const engine::Object* owner, Callback callback) {
    if (!owner) {
      detail::ReportSubscriptionWithoutOwner();
      return 0;
    }
    return Append(owner->Handle(), std::move(callback));
  }
  // Subscribes without an owner: it stays until removed by its subscription or Clear.
  Subscription Add(Callback callback) { return Append({}, std::move(callback)); }

  void Remove(Subscription subscription) {
    std::erase_if(_entries, [&](const Entry& e) { return e.id == subscription || !e.OwnerAlive(); });
  }
  // Every subscription of this owner.
  void Remove(const engine::Object* owner) {
    if (!owner) return;
    const engine::ObjectHandle handle = owner->Handle();
    std::erase_if(_entries, [&](const Entry& e) { return e.owner == handle || !e.OwnerAlive(); });
  }
  void Clear() { _entries.clear(); }

  // Counting live subscriptions only.
  bool Empty() const { return Count() == 0; }
  int Count() const {
    auto alive = [](const Entry& e) { return e.OwnerAlive(); };
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), alive));
  }

  void Invoke(Args... args) {
    // Entries stay sorted by id, so the raise walks them by id and finds its place again after
    // every call, whatever that call added or removed.
    RaiseScope scope(*this);
    const Subscription last = _lastId;
    Subscription done = 0;
    for (;;) {
      auto next = std::upper_bound(_entries.begin(), _entries.end(), done,
                                   [](Subscription id, const Entry& e) { return id < e.id; });
      if (next == _entries.end() || next->id > last) return;
      done = next->id;
      if (!next->OwnerAlive()) {
        _entries.erase(next);
        continue;
      }
      Callback call = next->callback;  // the entry may be removed while it runs
      call(args...);
      if (scope.raise.listGone) return;
    }
  }

 private:
  struct Entry {
    Subscription id;
    engine::ObjectHandle owner;  // index 0: no owner
    Callback callback;
    bool OwnerAlive() const { return owner.index == 0 || engine::Object::Resolve(owner) != nullptr; }
  };
  // One per running Invoke, innermost first, so that the destructor can tell every raise in
  // progress that the list has gone.
  struct Raise {
    Raise* outer;
    bool listGone = false;
  };
  struct RaiseScope {
    MulticastCallback& list;
    Raise raise;
    explicit RaiseScope(MulticastCallback& l) : list(l), raise{l._raising} { list._raising = &raise; }
    ~RaiseScope() {
      if (!raise.listGone) list._raising = raise.outer;
    }
  };

  Subscription Append(engine::ObjectHandle owner, Callback callback) {
    std::erase_if(_entries, [](const Entry& e) { return !e.OwnerAlive(); });
    _entries.push_back({++_lastId, owner, std::move(callback)});
    return _lastId;
  }

  std::vector<Entry> _entries;
  Subscription _lastId = 0;
  Raise* _raising = nullptr;
};

}  // namespace Tessel
