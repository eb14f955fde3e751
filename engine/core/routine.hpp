#pragma once
// Resumable routines on C++20 coroutines. A routine is a member function returning Routine:
//
//   engine::Routine Blink() {
//     co_await engine::WaitSeconds{0.5f};
//     co_await engine::NextFrame{};
//     co_await StartRoutine(Other());   // waits until Other has finished
//   }
//   StartRoutine(Blink());
//
// A started routine runs at once up to its first wait. Waits for a frame, for seconds and for a
// condition are resumed in phase 5 of the frame, end-of-frame waits in phase 8; routines
// waiting for the same frame resume in the order in which they began waiting. A routine stops
// for good when its owner is destroyed or it is stopped.
#include "engine/core/coroutine.hpp"
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class Routine {
 public:
  struct promise_type {
    uint64_t id = 0;
    bool done = false;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept { h.promise().done = true; }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = o._h;
      o._h = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (_h) _h.destroy();
  }
  Handle Release() {
    Handle h = _h;
    _h = {};
    return h;
  }

 private:
  Handle _h;
};

// Identifies a started routine; awaiting it waits until that routine has finished.
struct RoutineHandle {
  uint64_t id = 0;
  bool operator==(const RoutineHandle&) const = default;
  bool IsRunning() const;
  bool await_ready() const { return !IsRunning(); }
  void await_suspend(Routine::Handle waiter) const;
  void await_resume() const {}
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct EndOfFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

// Checked once per frame in phase 5 (not in the frame the wait began).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  static RoutineScheduler* Current();

  RoutineHandle Start(Routine routine, const Object* owner);
  void Stop(RoutineHandle handle);
  void StopAll(const Object* owner);
  bool IsRunning(uint64_t id) const { return _entries.count(id) != 0; }
  size_t Count() const { return _entries.size(); }

  // Phase 5 and phase 8 of a frame; `frame` is the engine's frame counter, `now` game seconds.
  void RunFrameWaits(uint64_t frame, double now);
  void RunEndOfFrame(uint64_t frame);

  // Called by the awaitables.
  void WaitFrame(uint64_t id);
  void WaitTime(uint64_t id, float seconds);
  void WaitEndOfFrame(uint64_t id);
  void WaitCondition(uint64_t id, std::function<bool()> condition);
  void WaitRoutine(uint64_t id, uint64_t other);
  // The clock as last seen, so waits started between frames measure from the right time.
  void SetClock(uint64_t frame, double now) {
    _frame = frame;
    _now = now;
  }

 private:
  struct Entry {
    Routine::Handle handle;
    ObjectHandle owner;
    bool running = false;
    bool cancelled = false;
    std::vector<uint64_t> waiters;
  };
  enum class WaitKind { Frame, Time, Condition };
  struct Wait {
    uint64_t id;
    WaitKind kind;
    uint64_t afterFrame;  // resume in a later frame than this
    double at;
    std::function<bool()> condition;
  };
  void Resume(uint64_t id);
  void Finish(uint64_t id);

  std::unordered_map<uint64_t, Entry> _entries;
  std::vector<Wait> _waits;
  std::vector<Wait> _waitsScratch;
  std::vector<Wait> _kept;
  std::vector<std::pair<uint64_t, uint64_t>> _endOfFrame;  // id, frame to resume in
  std::vector<std::pair<uint64_t, uint64_t>> _endScratch;
  uint64_t _nextId = 1;
  uint64_t _frame = 0;
  double _now = 0;
  bool _inEndOfFrame = false;
  RoutineScheduler* _previous = nullptr;
};

}  // namespace engine
