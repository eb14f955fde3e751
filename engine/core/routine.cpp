/*
 * Runs coroutines from start to destruction, each known by an id. Start resumes a routine up to
 * its first co_await; the awaitable then files the id with the current scheduler, either in a wait
 * list or among another routine's waiters. RunFrameWaits, RunEndOfFrame or the end of the awaited
 * routine brings it back through Resume. Since the lists hold ids and not coroutine handles, a
 * wait left behind by a finished routine finds no entry and is dropped.
 */
#include "engine/core/routine.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
RoutineScheduler* g_current = nullptr;
}

// Schedulers nest: the newest becomes current, and destroying it while current brings back the one
// before.
RoutineScheduler::RoutineScheduler() : _previous(g_current) { g_current = this; }

RoutineScheduler::~RoutineScheduler() {
  for (auto& [id, e] : _entries)
    if (e.handle) e.handle.destroy();
  _entries.clear();
  if (g_current == this) g_current = _previous;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }

// Release takes the coroutine frame away from the Routine, whose destructor would otherwise
// destroy it. The id must be in the promise before Resume, since the awaitables read it there. An
// empty Routine yields id 0, which never counts as running.
RoutineHandle RoutineScheduler::Start(Routine routine, const Object* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = _nextId++;
  h.promise().id = id;
  Entry e;
  e.handle = h;
  e.owner = owner ? owner->Handle() : ObjectHandle{};
  _entries.emplace(id, std::move(e));
  Resume(id);
  return {id};
}

void RoutineScheduler::Resume(uint64_t id) {
  auto it = _entries.find(id);
  if (it == _entries.end()) return;
  // An owner index of 0 means no owner. A destroyed owner is noticed here, at the next resume, and
  // ends the routine instead of running it.
  if (it->second.cancelled || (it->second.owner.index != 0 && !Object::Resolve(it->second.owner))) {
    Finish(id);
    return;
  }
  Routine::Handle h = it->second.handle;
  it->second.running = true;
  h.resume();
  // The routine may have started others and rehashed the map, so the iterator is looked up again.
  it = _entries.find(id);
  if (it == _entries.end()) return;
  it->second.running = false;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      Log::Error(std::string("Routine failed: ") + ex.what(), Object::Resolve(it->second.owner));
    } catch (...) {
      Log::Error("Routine failed with an unknown error", Object::Resolve(it->second.owner));
    }
    Finish(id);
    return;
  }
  // The final awaiter leaves a finished coroutine suspended, so its frame still exists for Finish
  // to destroy.
  if (h.promise().done || it->second.cancelled) Finish(id);
}

// A routine that stops itself is still executing, so it is only marked here and Resume finishes it
// after it suspends. Otherwise the entry is erased before the waiters resume, because they run at
// once, may change the map, and must see this routine as no longer running.
void RoutineScheduler::Finish(uint64_t id) {
  auto it = _entries.find(id);
  if (it == _entries.end()) return;
  if (it->second.running) {
    it->second.cancelled = true;  // destroyed once it has suspended
    return;
  }
  std::vector<uint64_t> waiters = std::move(it->second.waiters);
  it->second.handle.destroy();
  _entries.erase(it);
  for (uint64_t w : waiters) Resume(w);
}

void RoutineScheduler::Stop(RoutineHandle handle) { Finish(handle.id); }

void RoutineScheduler::StopAll(const Object* owner) {
  if (!owner) return;
  ObjectHandle oh = owner->Handle();
  // Ids are collected first because Finish erases entries and resumes waiters, which can change
  // the map during a loop over it. For the same reason each id is looked up again below.
  std::vector<uint64_t> ids;
  for (auto& [id, e] : _entries)
    if (e.owner == oh) ids.push_back(id);
  // In the order they started, not the hash table's.
  std::sort(ids.begin(), ids.end());
  for (uint64_t id : ids) {
    auto it = _entries.find(id);
    if (it == _entries.end()) continue;
    // Waiters of a stopped routine go on; a stopped routine itself never resumes.
    it->second.cancelled = true;
    if (!it->second.running) Finish(id);
  }
}

void RoutineScheduler::WaitFrame(uint64_t id) { _waits.push_back({id, WaitKind::Frame, _frame, 0, {}}); }

void RoutineScheduler::WaitTime(uint64_t id, float seconds) {
  _waits.push_back({id, WaitKind::Time, _frame, _now + static_cast<double>(seconds), {}});
}

void RoutineScheduler::WaitCondition(uint64_t id, std::function<bool()> condition) {
  _waits.push_back({id, WaitKind::Condition, _frame, 0, std::move(condition)});
}

// A wait begun in frame 7 before the end-of-frame pass is due in frame 7; one begun during that
// pass is due in frame 8.
void RoutineScheduler::WaitEndOfFrame(uint64_t id) {
  _endOfFrame.push_back({id, _inEndOfFrame ? _frame + 1 : _frame});
}

void RoutineScheduler::WaitRoutine(uint64_t id, uint64_t other) {
  auto it = _entries.find(other);
  // A routine that is already gone would never wake its waiter, so the wait becomes a single
  // frame.
  if (it == _entries.end()) {
    _waits.push_back({id, WaitKind::Frame, _frame, 0, {}});
    return;
  }
  it->second.waiters.push_back(id);
}

void RoutineScheduler::RunFrameWaits(uint64_t frame, double now) {
  _frame = frame;
  _now = now;
  // Waits added while resuming land in the live list; the ones not yet due keep their place
  // ahead of them, so begin-wait order holds.
  _waitsScratch.clear();
  _waitsScratch.swap(_waits);
  _kept.clear();
  for (size_t i = 0; i < _waitsScratch.size(); ++i) {
    Wait& w = _waitsScratch[i];
    if (!_entries.count(w.id)) continue;
    bool due = false;
    // A wait begun in frame 10 is first considered in frame 11, even WaitSeconds{0}.
    if (w.afterFrame < frame) {
      switch (w.kind) {
        case WaitKind::Frame: due = true; break;
        // The small slack lets a wait end on the expected frame when rounding leaves the clock
        // just short of it.
        case WaitKind::Time: due = now >= w.at - 1e-9; break;
        case WaitKind::Condition: due = w.condition && w.condition(); break;
      }
    }
    if (due)
      Resume(w.id);
    else
      _kept.push_back(std::move(w));
  }
  // With nothing kept, the live list already holds just the new waits in order.
  if (!_kept.empty()) {
    for (auto& w : _waits) _kept.push_back(std::move(w));
    _waits.swap(_kept);
  }
}

void RoutineScheduler::RunEndOfFrame(uint64_t frame) {
  _frame = frame;
  _inEndOfFrame = true;
  _endScratch.clear();
  // A routine that waits again while resuming is added to the emptied live list, not to the one
  // being walked.
  _endScratch.swap(_endOfFrame);
  for (auto& [id, f] : _endScratch) {
    if (f <= frame)
      Resume(id);
    else
      _endOfFrame.push_back({id, f});
  }
  _inEndOfFrame = false;
}

bool RoutineHandle::IsRunning() const {
  auto* s = RoutineScheduler::Current();
  return s && id != 0 && s->IsRunning(id);
}
// Reached only when await_ready found the routine running, so there is a current scheduler.
void RoutineHandle::await_suspend(Routine::Handle waiter) const {
  RoutineScheduler::Current()->WaitRoutine(waiter.promise().id, id);
}
void NextFrame::await_suspend(Routine::Handle h) const { RoutineScheduler::Current()->WaitFrame(h.promise().id); }
void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current()->WaitTime(h.promise().id, seconds);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current()->WaitEndOfFrame(h.promise().id);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current()->WaitCondition(h.promise().id, condition);
}

}  // namespace engine
