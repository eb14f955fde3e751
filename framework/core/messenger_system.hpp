#pragma once
// The event bus. Listeners register a callback for one event class; a send calls the callbacks
// registered for the event's own class (not its bases): all of priority High, then Normal, then
// Low, each group in registration order. Sending is synchronous and re-entrant: a callback that
// sends runs that whole dispatch before the outer one goes on.
//
//   auto* messenger = ServiceLocator::GetSystem<MessengerSystem>();
//   messenger->AddListener(BindCallback<&Hud::OnCookiePick>(this));   // in OnCreate
//   messenger->Send(CookiePickEvent{});
//   messenger->Send(std::shared_ptr<const IGameEvent>(pending), 1.5f);  // this object, later
//   messenger->RemoveListeners(this);                                 // in OnDestroy
//
// The listener table is static: shared by every messenger and kept for the life of the process,
// across scenes. Each priority group is dispatched from a snapshot taken when its turn comes, so
// a listener removed during a send is still called if its group's snapshot holds it, and one
// added during a send is called in that send only if its priority comes later. A callback whose
// target is an engine object that has been destroyed is skipped and dropped.
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.hpp"
#include "framework/core/event_callback.hpp"
#include "framework/core/game_event.hpp"
#include "framework/core/system.hpp"

namespace Tessel {

class MessengerSystem : public System {
 public:
  enum class Priority : int32_t { High = 0, Normal = 1, Low = 2 };

  template <class T>
  using Callback = EventCallback<T>;

  struct Listener {
    UntypedCallback callback;
    Priority priority;
  };

  // Every send writes one information line naming the event, the frame and each callback it reached.
  bool debug = false;

  template <class T>
  void AddListener(const Callback<T>& handler, Priority priority = Priority::Normal) {
    AddListener(typeid(T), handler, priority);
  }
  template <class T>
  void RemoveListener(const Callback<T>& handler) {
    RemoveListener(typeid(T), handler);
  }
  // Every callback of any event class whose target is this very object.
  template <class O>
  void RemoveListeners(const O* target) {
    RemoveListenersOf(detail::IdentityOf(target));
  }
  // Delivers now when delay is 0 or less, otherwise after `delay` seconds of the game clock
  // (a routine on this messenger: it is dropped if the messenger goes first). A delayed send
  // keeps a copy of the event as T, so T must be the event's own class; an event held through
  // a base class is sent delayed as a shared pointer, which keeps that very object.
  template <class T>
    requires std::is_base_of_v<IGameEvent, T>
  void Send(const T& gameEvent, float delay = 0) {
    if (delay <= 0) {
      InternalSend(gameEvent);
    } else if (typeid(gameEvent) != typeid(T)) {
      ReportSlicedSend(gameEvent, typeid(T));
    } else {
      StartRoutine(DelayedSend(std::make_shared<const T>(gameEvent), delay));
    }
  }
  // The event object itself is delivered, now or after the delay, to the listeners of its own
  // class, whatever class the pointer is typed as.
  template <class T>
    requires std::is_base_of_v<IGameEvent, T>
  void Send(std::shared_ptr<T> gameEvent, float delay = 0) {
    SendShared(std::move(gameEvent), delay);
  }
  // Writes the whole listener table to the log.
  void DebugLog() const;

 private:
  struct EventListeners {
    std::type_index type;
    std::vector<Listener> listeners;
  };
  // Event classes in order of first use, each with its listeners in registration order.
  class EventTable {
   public:
    EventListeners* Find(std::type_index type);
    EventListeners& GetOrCreate(std::type_index type);
    const std::vector<std::unique_ptr<EventListeners>>& All() const { return _entries; }

   private:
    std::vector<std::unique_ptr<EventListeners>> _entries;
    std::unordered_map<std::type_index, size_t> _index;
  };

  static void DropDeadTargets(EventListeners& entry);
  void AddListener(std::type_index type, const UntypedCallback& handler, Priority priority);
  void RemoveListener(std::type_index type, const UntypedCallback& handler);
  void RemoveListenersOf(const void* target);
  void InternalSend(const IGameEvent& gameEvent);
  void SendShared(std::shared_ptr<const IGameEvent> gameEvent, float delay);
  engine::Routine DelayedSend(std::shared_ptr<const IGameEvent> gameEvent, float delay);
  static void ReportSlicedSend(const IGameEvent& gameEvent, std::type_index declared);

  static inline EventTable eventTable;
  // One snapshot list per nesting depth of sends, kept for reuse: a send allocates nothing once
  // the lists have grown. A deque, so a deeper send adding a list leaves the outer ones in place.
  static inline std::deque<std::vector<Listener>> _snapshots;
  static inline size_t _sendDepth = 0;
};

}  // namespace Tessel
