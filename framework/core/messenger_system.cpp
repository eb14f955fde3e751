/*
 * Stores callbacks in a table keyed by event class and dispatches events to them by the event's
 * runtime class. Adding, removing and sending first purge dead targets from the entries they
 * touch. Immediate and delayed sends both end in InternalSend, which copies one priority group at
 * a time into a list reserved for its nesting depth, so callbacks can change the table while it
 * runs.
 */
#include "framework/core/messenger_system.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"

namespace Tessel {
namespace {
// Dispatch order: InternalSend makes one pass per element, so a priority left out here would never
// be delivered.
constexpr MessengerSystem::Priority kPriorities[] = {MessengerSystem::Priority::High, MessengerSystem::Priority::Normal,
                                                     MessengerSystem::Priority::Low};
}

MessengerSystem::EventListeners* MessengerSystem::EventTable::Find(std::type_index type) {
  auto it = _index.find(type);
  return it == _index.end() ? nullptr : _entries[it->second].get();
}

MessengerSystem::EventListeners& MessengerSystem::EventTable::GetOrCreate(std::type_index type) {
  if (EventListeners* found = Find(type)) return *found;
  // Taken before the push, so the size is the new entry's position: the third class gets 2.
  // Entries are never erased, which keeps these positions valid.
  _index.emplace(type, _entries.size());
  // Held by pointer so that an entry a running send refers to stays put when a callback registers
  // a new event class and the vector grows.
  _entries.push_back(std::make_unique<EventListeners>(EventListeners{type, {}}));
  return *_entries.back();
}

// Owners are meant to remove their callbacks before they go; one that did not is dropped rather
// than called (or named in a log line) through a dangling target.
void MessengerSystem::DropDeadTargets(EventListeners& entry) {
  std::erase_if(entry.listeners, [](const Listener& l) { return !l.callback.TargetAlive(); });
}

void MessengerSystem::AddListener(std::type_index type, const UntypedCallback& handler, Priority priority) {
  EventListeners& entry = eventTable.GetOrCreate(type);
  DropDeadTargets(entry);
  // Priority is not compared: adding a registered callback again with another priority keeps the
  // first one.
  for (const Listener& l : entry.listeners)
    if (l.callback == handler) {
      engine::Log::Warning(
          engine::Format("[Core] listener {0}.{1} is alredy registered", {handler.TargetText(), ShortTypeName(type)}));
      return;
    }
  entry.listeners.push_back({handler, priority});
}

void MessengerSystem::RemoveListener(std::type_index type, const UntypedCallback& handler) {
  if (EventListeners* entry = eventTable.Find(type)) {
    DropDeadTargets(*entry);
    auto& list = entry->listeners;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].callback == handler) {
        // One erase is enough, since AddListener admits a callback once per event class.
        list.erase(list.begin() + static_cast<long>(i));
        return;
      }
  }
  engine::Log::Warning(engine::Format("[Core] listener {0}.{1} not found", {handler.TargetText(), ShortTypeName(type)}));
}

void MessengerSystem::RemoveListenersOf(const void* target) {
  if (!target) return;
  for (const auto& entry : eventTable.All()) {
    DropDeadTargets(*entry);
    auto& list = entry->listeners;
    for (const Listener& l : list)
      if (l.callback.Target() == target)
        engine::Log::Info(engine::Format("Removing {0}.{1}", {l.callback.TargetText(), ShortTypeName(entry->type)}));
    std::erase_if(list, [target](const Listener& l) { return l.callback.Target() == target; });
  }
}

void MessengerSystem::InternalSend(const IGameEvent& gameEvent) {
  // Read once, so a callback that toggles the flag cannot leave the message half built.
  const bool log = debug;
  std::string message;
  if (log) message = "[Msg] Send " + gameEvent.ToString() + " in frame " + std::to_string(engine::Time::FrameCount());
  EventListeners* entry = eventTable.Find(typeid(gameEvent));
  if (!entry) return;
  DropDeadTargets(*entry);

  // The destructor restores the depth on every exit, including an exception from a callback.
  struct DepthScope {
    size_t& depth;
    explicit DepthScope(size_t& d) : depth(d) { ++depth; }
    ~DepthScope() { --depth; }
  } depthScope(_sendDepth);
  // Depth grows by one per nested send, so at most one list is missing. A send from inside a
  // callback runs at depth 2 and fills list 1, leaving list 0, which the outer loop is walking,
  // untouched.
  if (_snapshots.size() < _sendDepth) _snapshots.emplace_back();
  std::vector<Listener>& snapshot = _snapshots[_sendDepth - 1];

  for (Priority priority : kPriorities) {
    snapshot.clear();
    for (const Listener& l : entry->listeners)
      if (l.priority == priority) snapshot.push_back(l);
    for (const Listener& l : snapshot) {
      // An earlier callback of this send may have destroyed this one's target outright.
      if (!l.callback.TargetAlive()) continue;
      if (log) {
        message += "\n\t";
        message += l.callback.TargetText();
        message += '.';
        message += l.callback.MethodName();
      }
      l.callback.Invoke(gameEvent);
    }
  }
  // Written after the callbacks, so lines of nested sends come before this one.
  if (log) engine::Log::Info(message);
}

void MessengerSystem::SendShared(std::shared_ptr<const IGameEvent> gameEvent, float delay) {
  if (!gameEvent) {
    engine::Log::Error("[Msg] Send of a null event", this);
    return;
  }
  if (delay > 0)
    StartRoutine(DelayedSend(std::move(gameEvent), delay));
  else
    InternalSend(*gameEvent);
}

// The pointer is taken by value so the suspended routine owns the event. Listeners are looked up
// after the wait, so those added meanwhile are called.
engine::Routine MessengerSystem::DelayedSend(std::shared_ptr<const IGameEvent> gameEvent, float delay) {
  co_await engine::WaitSeconds{delay};
  InternalSend(*gameEvent);
}

// A copy made as the declared class would drop the payload and reach that class's listeners
// instead of the event's own.
void MessengerSystem::ReportSlicedSend(const IGameEvent& gameEvent, std::type_index declared) {
  engine::Log::Error(
      engine::Format("[Msg] delayed Send of {0} through {1} is not sent: hand it over as a shared pointer",
                     {gameEvent.ToString(), FullTypeName(declared)}));
}

void MessengerSystem::DebugLog() const {
  for (const auto& entry : eventTable.All()) {
    const std::string eventName = ShortTypeName(entry->type);
    // Newest registration first; dead targets are skipped but stay in the table.
    for (auto it = entry->listeners.rbegin(); it != entry->listeners.rend(); ++it)
      if (it->callback.TargetAlive())
        engine::Log::Info(engine::Format("{0} => {1}: {2}", {eventName, it->callback.DeclaringClassName(),
                                                           std::string(it->callback.MethodName())}));
  }
}

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::MessengerSystem, "Tessel.MessengerSystem") {
  t.Base<Tessel::System>();
  t.Field("debug", &Tessel::MessengerSystem::debug);
}
