/*
 * Runs one game engine: its frame, the lifecycle of its objects and components, and its loaded
 * scenes. Step drives a frame in fixed order, from input through physics steps, frame hooks,
 * delayed calls and drawing to destruction, scene requests and clean-up. Scenes own objects and
 * objects own components; the engine keeps raw component pointers in one tracking list and in one
 * ordered list per repeated hook. State changes go through SetState, which keeps the hook lists in
 * step with who is running. Since hooks may destroy or deactivate nearly anything, removals only
 * empty slots until the end of the frame, and walks check object handles before going on.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <chrono>
#include <typeinfo>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "engine/core/core_access.hpp"
#include "engine/core/log.hpp"
#include "engine/core/palette_bindings.hpp"
#include "engine/core/random.hpp"

namespace engine {
namespace {
// The engine constructed last. Each engine remembers the one before it and puts it back when
// destroyed, so nested engines must be destroyed in the reverse order of their construction.
Engine* g_engine = nullptr;
}

// A callback given after completion runs at once, inside this call, so a late caller is not left
// waiting.
void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (_done)
    callback();
  else
    _callbacks.push_back(std::move(callback));
}

// The done flag is set before the callbacks run, so a callback that registers another one has it
// called immediately instead of added to a list nobody will read again. The list is moved out
// first, and a second Complete does nothing.
void AsyncOperation::Complete() {
  if (_done) return;
  _done = true;
  auto cbs = std::move(_callbacks);
  for (auto& cb : cbs) cb();
}

Engine::Engine(EngineOptions options) : _options(std::move(options)), _previous(g_engine) {
  // Set before the rest is built, so code called from this constructor already finds the engine
  // through Instance().
  g_engine = this;
  _time.fixedDeltaTime = _options.fixedDeltaTime;
  Random::InitState(_options.randomSeed);
  _content = std::make_unique<ContentLibrary>(_options.contentDir.empty() ? DefaultContentDir() : _options.contentDir);
  if (auto layers = _content->ProjectSettings().find("layers"); layers != _content->ProjectSettings().end()) {
    if (layers->is_object())
      for (auto it = layers->begin(); it != layers->end(); ++it) {
        // Layer keys are numbers written as text: {"8": "Water"} names layer 8. Entries whose
        // value is not a string are passed over.
        int index = std::atoi(it.key().c_str());
        if (it->is_string()) _layers.SetName(index, it->get<std::string>());
      }
  }
  // The survivors' scene is kept outside _scenes, so SceneCount, GetSceneByName and the unloading
  // loop do not see it, while ForEachLoadedRoot visits it last.
  _survivors = std::make_unique<Scene>("DontDestroyOnLoad");
  _survivors->_loaded = true;
}

Engine::~Engine() {
  // Tear down scenes with their destruction hooks, newest first, then modules.
  for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
    // DestroyNow takes the root out of the list, which is what ends this loop; a root that a
    // destruction hook adds to this scene meanwhile is destroyed as well.
    Scene& s = **it;
    while (!s._roots.empty()) DestroyNow(*s._roots.back());
  }
  while (!_survivors->_roots.empty()) DestroyNow(*_survivors->_roots.back());
  // Modules go after the scenes because ForgetTree still reports destroyed objects to them, and
  // the content library stays until both are gone. The global pointer is restored last, so
  // destruction hooks can still reach this engine.
  _scenes.clear();
  _modules.clear();
  _moduleById.clear();
  _content.reset();
  g_engine = _previous;
}

Engine* Engine::Instance() { return g_engine; }

bool Engine::IsPressClaimed(Vec2 screenPosition) const {
  for (const auto& m : _modules)
    if (m.module->ClaimsPress(screenPosition)) return true;
  return false;
}

// ---- active lists ---------------------------------------------------------------------------

size_t ActiveListBase::NewKind() {
  // Kinds are numbered across the whole process, while the lists themselves belong to an engine;
  // the number is the index into that engine's vector.
  static size_t kinds = 0;
  return kinds++;
}

ActiveListBase* ActiveListBase::OfCurrentEngine(size_t kind, std::unique_ptr<ActiveListBase> (*make)()) {
  Engine* e = Engine::Instance();
  if (!e) return nullptr;
  auto& lists = detail::CoreAccess::ActiveLists(*e);
  // A kind may be asked for before lower ones were used in this engine: kind 3 on an empty vector
  // makes four slots and fills only the last. Null slots are therefore normal, and Step skips them
  // when compacting.
  if (kind >= lists.size()) lists.resize(kind + 1);
  if (!lists[kind]) lists[kind] = make();
  return lists[kind].get();
}

// ---- modules --------------------------------------------------------------------------------

size_t Engine::NewModuleTypeId() {
  static size_t ids = 0;
  return ids++;
}

void Engine::InsertModule(std::unique_ptr<Module> module, ModuleSlot slot) {
  // Looks for the first module with a greater slot, so modules of the same slot stay in the order
  // they were added.
  auto at = std::find_if(_modules.begin(), _modules.end(), [&](const ModuleEntry& e) { return e.slot > slot; });
  _modules.insert(at, ModuleEntry{std::move(module), slot});
}

// Calls every module in slot order while the call itself may add modules. It goes by index because
// an insertion can move the vector's storage. A module inserted behind the current one is still
// reached in this pass; one inserted ahead of it waits for the next pass.
template <class Call>
void Engine::EachModule(Call&& call) {
  for (size_t i = 0; i < _modules.size(); ++i) {
    Module* m = _modules[i].module.get();
    call(*m);
    // A module added by the call may have gone in before this one; go on after this one.
    if (_modules[i].module.get() != m)
      for (size_t k = 0; k < _modules.size(); ++k)
        if (_modules[k].module.get() == m) i = k;
  }
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::Step(float deltaTime) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point frameStart = Clock::now();
  // A negative step counts as zero, so time never runs backwards through it. The scaled times
  // follow timeScale and the unscaled ones do not: with a scale of 0.5, a step of 0.02 advances
  // time by 0.01 and unscaledTime by 0.02.
  if (deltaTime < 0) deltaTime = 0;
  _time.frameCount++;
  _time.unscaledDeltaTime = deltaTime;
  _time.deltaTime = deltaTime * _time.timeScale;
  // Kept separately because deltaTime is replaced by the fixed step during physics and restored
  // from here afterwards.
  _time.frameDeltaTime = _time.deltaTime;
  _time.unscaledTime += deltaTime;
  _time.time += _time.deltaTime;
  _routines.SetClock(_time.frameCount, _time.time);

  // 1. platform events and input
  EachModule([](Module& m) { m.OnPollEvents(); });

  // 2. fixed steps
  _fixedAccumulator += _time.deltaTime;
  int steps = 0;
  const double fixedStep = _time.fixedDeltaTime;
  // Components waiting for their first frame get it before the first physics step, so
  // OnPhysicsStep does not come ahead of OnFirstFrame. The small tolerance, here and in the loop,
  // keeps rounding in the sums from delaying a step that is due.
  if (_fixedAccumulator + 1e-7 >= fixedStep) RunFirstFrameHooks();
  // Whole steps are taken and the rest carried over: with a fixed step of 0.02, a frame of 0.05
  // runs two steps and leaves 0.01 for the next frame.
  while (_fixedAccumulator + 1e-7 >= fixedStep && steps < _options.maxFixedStepsPerFrame) {
    _fixedAccumulator -= fixedStep;
    ++steps;
    _time.inFixedStep = true;
    _time.deltaTime = _time.fixedDeltaTime;
    RunPhase(kPhysicsStepPhase);
    EachModule([&](Module& m) { m.OnSimulate(_time.fixedDeltaTime); });
    _time.inFixedStep = false;
    _time.deltaTime = _time.frameDeltaTime;
  }
  // When the cap is reached and more than one step is still owed, the debt is dropped. Otherwise
  // one long frame would make the following frames run at the cap too, each falling further
  // behind. Physics then lags behind _time.time by the dropped amount.
  if (steps == _options.maxFixedStepsPerFrame && _fixedAccumulator > fixedStep) _fixedAccumulator = 0;

  // 3. first-frame hooks
  RunFirstFrameHooks();
  // 4. frame hooks
  RunPhase(kFramePhase);
  // 5. routines, delayed calls, tweens
  _routines.RunFrameWaits(_time.frameCount, _time.time);
  RunDelayedCalls();
  EachModule([&](Module& m) { m.OnAfterFrame(_time.deltaTime); });
  // 6. late-frame hooks
  RunPhase(kLateFramePhase);
  // 7. rendering
  const Clock::time_point drawingStart = Clock::now();
  EachModule([](Module& m) { m.OnRender(); });
  // 8. end of frame
  _routines.RunEndOfFrame(_time.frameCount);
  EachModule([](Module& m) { m.OnEndOfFrame(); });
  // The drawing cost includes the end-of-frame routines and module calls; the simulation cost is
  // all that came before drawing. Destruction and scene loading below are in neither figure.
  const Clock::time_point drawingEnd = Clock::now();
  _lastFrameCost.simulationSeconds = std::chrono::duration<double>(drawingStart - frameStart).count();
  _lastFrameCost.drawingSeconds = std::chrono::duration<double>(drawingEnd - drawingStart).count();
  // 9. destruction, scene bookkeeping
  ProcessDestroyQueue();
  ProcessSceneRequests();
  // Compaction renumbers slots, so it comes after the destruction and scene work of the frame,
  // when no phase is walking the lists.
  CompactComponents();
  for (auto& list : _activeLists)
    if (list) list->Compact();
}

namespace {
// Indexed by HookPhase, so the entries must stand in the order of that enum.
constexpr RepeatedHook kPhaseHooks[] = {RepeatedHook::PhysicsStep, RepeatedHook::Frame, RepeatedHook::LateFrame};
}

// Runs one repeated hook for the running components, in order of their tracking number. The hook
// may free its component, so afterwards the slot is compared before the component is touched.
void Engine::RunPhase(HookPhase phase) {
  HookList& list = _hookLists[phase];
  const RepeatedHook hook = kPhaseHooks[phase];
  // Components created during the phase wait for the next frame; one that was there before and
  // starts running during it (reactivated by a hook) is reached if it comes later in the order.
  const uint64_t bound = _nextOrder;
  size_t i = 0;
  // JoinHookLists moves this index when it inserts at or before it, so the walk stays on the same
  // entry while the list grows.
  list.walking = &i;
  for (; i < list.items.size() && list.items[i].order < bound; ++i) {
    Component* c = list.items[i].component;
    if (!c) continue;
    switch (phase) {
      case kPhysicsStepPhase: c->OnPhysicsStep(); break;
      case kFramePhase: c->OnFrame(); break;
      default: c->OnLateFrame(); break;
    }
    // Still in its slot means still running (leaving empties the slot): leave it out from now on
    // if its class has no such hook.
    if (list.items[i].component == c && !c->MayImplement(hook)) {
      // Remembered under the exact class, so Track can mark later components of that class from
      // the start and they never enter this list.
      _leftOutByClass[typeid(*c)] |= static_cast<uint8_t>(hook);
      list.items[i].component = nullptr;
      c->_hookSlots[phase] = Component::kNoSlot;
      list.dirty = true;
    }
  }
  list.walking = nullptr;
}

// The one place that keeps the hook lists true to the state: a component is entered on becoming
// Running and taken out on leaving it. Writing _state directly would leave a stopped component
// being called, or a running one silent.
void Engine::SetState(Component& c, ComponentState state) {
  const bool wasRunning = c._state == ComponentState::Running;
  c._state = state;
  if (wasRunning != (state == ComponentState::Running)) wasRunning ? LeaveHookLists(c) : JoinHookLists(c);
}

void Engine::JoinHookLists(Component& c) {
  // ForgetComponent sets this index to SIZE_MAX. Entering the lists after that would leave them a
  // pointer to a component about to be freed.
  if (c._listIndex == SIZE_MAX) return;  // no longer tracked
  for (size_t phase = 0; phase < kHookPhaseCount; ++phase) {
    if (!c.MayImplement(kPhaseHooks[phase]) || c._hookSlots[phase] != Component::kNoSlot) continue;
    HookList& list = _hookLists[phase];
    auto& items = list.items;
    // Emptied entries keep their order number, so the list stays sorted and the binary search
    // remains valid between compactions.
    const auto at = std::lower_bound(items.begin(), items.end(), c._order,
                                     [](const HookList::Entry& e, uint64_t order) { return e.order < order; });
    const size_t slot = static_cast<size_t>(at - items.begin());
    items.insert(at, {&c, c._order});
    // Everything from the insertion point on has moved up by one, so the slot numbers held by
    // those components are written again.
    for (size_t k = slot; k < items.size(); ++k)
      if (Component* moved = items[k].component) moved->_hookSlots[phase] = static_cast<uint32_t>(k);
    // Keeps a walk in progress on its entry. If the component at index 5 stops and restarts itself
    // inside its own hook, it is inserted at 5 before its emptied entry and the index becomes 6;
    // the walk goes on at 7 and does not call it twice.
    if (list.walking && slot <= *list.walking) ++*list.walking;
  }
}

// Only empties the slots. Erasing here would shift the entries under a walk in progress and make
// other components' slot numbers wrong; CompactComponents erases them later.
void Engine::LeaveHookLists(Component& c) {
  for (size_t phase = 0; phase < kHookPhaseCount; ++phase) {
    const uint32_t slot = c._hookSlots[phase];
    auto& list = _hookLists[phase];
    if (slot != Component::kNoSlot && slot < list.items.size() && list.items[slot].component == &c) {
      list.items[slot].component = nullptr;
      list.dirty = true;
    }
    c._hookSlots[phase] = Component::kNoSlot;
  }
}

void Engine::RunFirstFrameHooks() {
  _startScratch.clear();
  // Components activated by these hooks go into the fresh queue and wait for the next call, which
  // can still be in the same frame when physics steps ran.
  _startScratch.swap(_startQueue);
  // A component deactivated while it waited leaves the queue; it is queued again when it is
  // activated, and an entry that finds it already running is stale.
  for (auto& ref : _startScratch) {
    Component* c = ref.Get();
    if (!c || c->_state != ComponentState::Activated) continue;
    // Running is set before the hook, so the component is already in the hook lists if
    // OnFirstFrame deactivates or destroys it, and leaves them in the ordinary way.
    SetState(*c, ComponentState::Running);
    c->OnFirstFrame();
  }
}

void Engine::RunDelayedCalls() {
  _delayedScratch.clear();
  _delayedScratch.swap(_delayed);
  _delayedKept.clear();
  for (auto& d : _delayedScratch) {
    // A call whose owner has been destroyed is dropped without running.
    if (!Object::Resolve(d.owner)) continue;
    // A call never runs in the frame that added it, even with no delay. One added in frame 10 at
    // time 2.0 with 0.5 seconds runs in the first later frame whose time reaches 2.5. This is
    // scaled time, so a timeScale of 0 holds calls back.
    if (d.afterFrame < _time.frameCount && _time.time >= d.at - 1e-9)
      d.fn();
    else
      _delayedKept.push_back(std::move(d));
  }
  // Calls added while running go after the older ones.
  if (!_delayedKept.empty()) {
    for (auto& d : _delayed) _delayedKept.push_back(std::move(d));
    _delayed.swap(_delayedKept);
  }
}

void Engine::AddInvoke(Component& owner, std::function<void()> fn, float seconds) {
  // Negative delays count as zero. The owner is stored as a handle, so the entry stays harmless if
  // the component is freed first.
  _delayed.push_back({owner.Handle(), _time.time + std::max(0.0f, seconds), _time.frameCount, std::move(fn)});
}

void Engine::CancelInvokes(const Component& owner) {
  ObjectHandle h = owner.Handle();
  std::erase_if(_delayed, [&](const DelayedCall& d) { return d.owner == h; });
}

bool Engine::HasInvokes(const Component& owner) const {
  ObjectHandle h = owner.Handle();
  return std::any_of(_delayed.begin(), _delayed.end(), [&](const DelayedCall& d) { return d.owner == h; });
}


// ---- lifecycle ------------------------------------------------------------------------------
//
// One path brings components up (BringUp: create, activate, queue the first frame) and one takes
// them down (TakeDown: deactivate; DestroyComponent and DestroyNow: destruction hooks). Objects
// are walked by Activate and Deactivate. Any hook may destroy or deactivate what is being walked,
// so after every hook the walk asks Holds() whether to go on, and lists are walked with
// WalkChanging(), which survives entries being added or removed under it.

namespace {

bool IsActiveState(ComponentState s) { return s == ComponentState::Activated || s == ComponentState::Running; }

// Visits `items` in order while hooks may add or remove entries. `visit` returns false when the
// walk must stop (the owner of `items` is gone or no longer in the state being set up). After an
// entry whose hooks changed the list, the walk starts over: entries already handled are no longer
// due, so going over them again costs only the check.
template <class T, class Visit>
bool WalkChanging(std::vector<std::unique_ptr<T>>& items, Visit&& visit) {
  // The size and the element are read anew on each round, because a hook may shrink, grow or
  // reallocate the vector.
  for (size_t i = 0; i < items.size();) {
    T* item = items[i].get();
    // On false, `items` may already be freed with its owner, so the walk leaves without looking at
    // it again.
    if (!visit(*item)) return false;
    // Only the addresses are compared; `item` may have been freed by its own hooks and must not be
    // dereferenced here.
    i = (i < items.size() && items[i].get() == item) ? i + 1 : 0;
  }
  return true;
}

}  // namespace

// The single liveness check of the lifecycle: after a hook, is `o` still there and still (or no
// longer) active in the hierarchy, as the walk that ran the hook expects?
static bool Holds(ObjectHandle handle, const SceneObject& o, bool active) {
  // The handle is tested first, since `o` may be a reference to a freed object and can be read
  // only once the handle resolves.
  return Object::Resolve(handle) && o.ActiveInHierarchy() == active;
}

// Enters a component into the engine's books. The list index lets ForgetComponent find it without
// a search. The order number only rises and is never reused, so hooks run in the order components
// were tracked, however often they are switched off and on.
void Engine::Track(Component& c) {
  c._listIndex = _components.size();
  c._order = _nextOrder++;
  _components.push_back(&c);
  if (auto known = _leftOutByClass.find(typeid(c)); known != _leftOutByClass.end()) c._leftOut |= known->second;
  ++_liveCount;
}

// A component added to an inactive object is only tracked; its creation hook waits until Activate
// reaches it.
void Engine::OnComponentAdded(Component& c) {
  Track(c);
  if (c._owner->_activeInHierarchy) BringUp(c);
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
  // On an inactive object the flag is simply stored, and Activate reads it later. Enabling a
  // component that is already active changes nothing, as BringUp finds no step due.
  c._enabled = enabled;
  if (!c._owner->_activeInHierarchy) return;
  if (enabled)
    BringUp(c);
  else if (IsActiveState(c._state))
    TakeDown(c);
}

// Takes a component as far up as its state and enabled flag allow. A disabled component on an
// active object still gets OnCreate, but not OnActivate. False means that the component is gone,
// or its object gone or inactive, so the caller must check before going on.
bool Engine::BringUp(Component& c) {
  // The caller has checked that the object is active in the hierarchy.
  SceneObject& o = *c._owner;
  const ObjectHandle owner = o.Handle();
  const ObjectHandle self = c.Handle();
  if (c._state == ComponentState::Attached) {
    // The state moves on before the hook, so a hook that leads back here does not create the
    // component a second time.
    SetState(c, ComponentState::Created);
    c.OnCreate();
    if (!Holds(owner, o, true) || !Object::Resolve(self)) return false;
  }
  if (c._enabled && (c._state == ComponentState::Created || c._state == ComponentState::Deactivated)) {
    const bool firstTime = c._state == ComponentState::Created;
    // The first activation waits in Activated for OnFirstFrame. A component that has been running
    // before returns straight to Running, because its first-frame hook is already behind it.
    SetState(c, firstTime ? ComponentState::Activated : ComponentState::Running);
    c.OnActivate();
    if (!Holds(owner, o, true) || !Object::Resolve(self)) return false;
    // The state is checked again because OnActivate may have disabled the component, which puts it
    // back to Created.
    if (firstTime && c._state == ComponentState::Activated) _startQueue.push_back(&c);
  }
  return true;
}

bool Engine::TakeDown(Component& c) {
  const ObjectHandle self = c.Handle();
  // A component stopped before its first frame goes back to Created, so its next activation counts
  // as the first and queues OnFirstFrame again. One that was running becomes Deactivated and will
  // not get that hook twice.
  SetState(c, c._state == ComponentState::Activated ? ComponentState::Created : ComponentState::Deactivated);
  c.OnDeactivate();
  return Object::Resolve(self) != nullptr;
}

// Recomputes active-in-hierarchy for a subtree and runs the hooks for what changed.
void Engine::UpdateActivation(SceneObject& o) { Reconcile(o); }

// Brings a subtree in line with its parent, its own flag and whether it is being destroyed; a root
// counts as active only inside a scene. Templates are left alone, so their components get no
// hooks. False reports an interrupted walk.
bool Engine::Reconcile(SceneObject& o) {
  if (o._isTemplate) return true;
  const bool parentActive = o._parent ? o._parent->_activeInHierarchy : (o.GetScene() != nullptr);
  const bool should = parentActive && o._activeSelf && !o._destroying;
  if (should == o._activeInHierarchy) {
    // Children may still differ (after a re-parent); walk them.
    const ObjectHandle self = o.Handle();
    // A child whose walk was cut short stops this one only if this object is itself gone or has
    // changed state; otherwise the remaining children are still handled.
    return WalkChanging(o._children, [&](SceneObject& child) {
      return Reconcile(child) || Holds(self, o, should);
    });
  }
  return should ? Activate(o) : Deactivate(o);
}

bool Engine::Activate(SceneObject& o) {
  // Set before any hook runs, since Holds compares against it and hooks must already see the
  // object as active. An object's own components come up before its children.
  o._activeInHierarchy = true;
  const ObjectHandle self = o.Handle();
  const bool componentsUp = WalkChanging(o._components, [&](Component& c) {
    // Attached components are due even when disabled, because they still need OnCreate. Those
    // already brought up are not due, so a restarted walk passes over them.
    const bool due = c._state == ComponentState::Attached ||
                     (c._enabled && (c._state == ComponentState::Created || c._state == ComponentState::Deactivated));
    return !due || BringUp(c) || Holds(self, o, true);
  });
  if (!componentsUp) return false;
  return WalkChanging(o._children, [&](SceneObject& child) { return Reconcile(child) || Holds(self, o, true); });
}

bool Engine::Deactivate(SceneObject& o) {
  // Walks the whole subtree, not only what reads as active: a walk interrupted by a hook leaves
  // components active below objects already marked inactive, and the walk that took over must
  // reach them.
  o._activeInHierarchy = false;
  const ObjectHandle self = o.Handle();
  const bool componentsDown = WalkChanging(o._components, [&](Component& c) {
    return !IsActiveState(c._state) || TakeDown(c) || Holds(self, o, false);
  });
  if (!componentsDown) return false;
  return WalkChanging(o._children, [&](SceneObject& child) { return Deactivate(child) || Holds(self, o, false); });
}

SceneObject* Engine::Adopt(std::unique_ptr<SceneObject> root, Transform* parent) {
  if (!root) return nullptr;
  SceneObject* raw = root.get();
  // The whole tree is tracked before any hook runs, so its components get consecutive order
  // numbers, parents before children, even if a hook creates other objects.
  TrackTree(*raw);
  if (parent) {
    raw->_parent = &parent->sceneObject();
    parent->sceneObject()._children.push_back(std::move(root));
  } else {
    AttachRoot(std::move(root), _activeScene);
  }
  return BringUpTree(*raw);
}

void Engine::TrackTree(SceneObject& o) {
  for (auto& c : o._components) Track(*c);
  for (auto& ch : o._children) TrackTree(*ch);
}

// Null tells the caller that the tree's own hooks destroyed it; the pointer held before must not
// be used then.
SceneObject* Engine::BringUpTree(SceneObject& root) {
  const ObjectHandle h = root.Handle();
  Reconcile(root);
  return Object::Resolve(h) ? &root : nullptr;
}

bool Engine::UsePaletteSet(const std::string& set) {
  // Copied before the switch, because the library's active set changes in the next call and
  // RecolourTree needs the name of the old one.
  const std::string from = _content->Palette().ActiveSet();
  if (!_content->UsePaletteSet(set)) {
    Log::Error("Palette.json has no colour set \"" + set + "\"");
    return false;
  }
  if (from != set) ForEachLoadedRoot([&](SceneObject& root) { RecolourTree(root, _content->Palette(), from); });
  return true;
}

void Engine::SetApplicationFocus(bool hasFocus) {
  // The count is taken first, so components added by these hooks are not notified. Destroyed ones
  // leave an empty slot instead of shifting the list, which keeps the index valid.
  const size_t count = _components.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _components[i]; c && IsActiveState(c->_state)) c->OnFocusChange(hasFocus);
}

void Engine::SetApplicationPaused(bool paused) {
  const size_t count = _components.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _components[i]; c && IsActiveState(c->_state)) c->OnPauseChange(paused);
}

// ---- objects --------------------------------------------------------------------------------

SceneObject* Engine::CreateObject(const std::string& name, Scene* scene) {
  auto obj = std::make_unique<SceneObject>(name);
  SceneObject* raw = obj.get();
  AttachRoot(std::move(obj), scene ? scene : _activeScene);
  return BringUpTree(*raw);
}

// Links a tree into a scene without tracking it or running hooks; callers do both themselves. With
// no scene given and none active, a scene named "Untitled" is created to hold it.
void Engine::AttachRoot(std::unique_ptr<SceneObject> root, Scene* scene) {
  if (!scene) {
    if (!_activeScene) _activeScene = CreateScene("Untitled");
    scene = _activeScene;
  }
  root->_parent = nullptr;
  root->_scene = scene;
  scene->_roots.push_back(std::move(root));
}

// Unlinks an object from its parent or scene and hands its ownership to the caller, running no
// hooks. The tree is freed if the result is dropped. The result is null when the object was in
// neither list.
std::unique_ptr<SceneObject> Engine::DetachObject(SceneObject& object) {
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject> {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == &object) {
        auto p = std::move(list[i]);
        list.erase(list.begin() + static_cast<long>(i));
        return p;
      }
    return nullptr;
  };
  std::unique_ptr<SceneObject> p;
  if (object._parent)
    p = take(object._parent->_children);
  else if (object._scene)
    p = take(object._scene->_roots);
  object._parent = nullptr;
  object._scene = nullptr;
  return p;
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent) {
  return InstantiateAt(original, parent, nullptr, nullptr);
}

SceneObject* Engine::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
  return InstantiateAt(original, parent, &position, &rotation);
}

// Clones, tracks, attaches and places a copy but leaves its activation to the caller, so the
// component form of Instantiate can find its counterpart before any hook changes the copy.
SceneObject* Engine::PlaceCopy(const SceneObject& original, Transform* parent, const Vec3* position,
                               const Quat* rotation) {
  std::unique_ptr<SceneObject> copy;
  // Cloning fails before anything is tracked or attached, so an error leaves the engine as it was.
  try {
    copy = ContentLibrary::CloneTree(original);
  } catch (const ContentError& e) {
    Log::Error(std::string("Instantiate: ") + e.what());
    return nullptr;
  }
  SceneObject* raw = copy.get();
  raw->_name = original.Name() + "(Clone)";
  raw->_templatePath = original._templatePath;
  TrackTree(*raw);
  if (parent) {
    raw->_parent = &parent->sceneObject();
    parent->sceneObject()._children.push_back(std::move(copy));
  } else {
    AttachRoot(std::move(copy), _activeScene);
  }
  // Placed before the hooks run, so creation hooks see the final placement.
  if (position) raw->transform().SetPosition(*position);
  if (rotation) raw->transform().SetRotation(*rotation);
  return raw;
}

SceneObject* Engine::InstantiateAt(const SceneObject& original, Transform* parent, const Vec3* position,
                                   const Quat* rotation) {
  SceneObject* copy = PlaceCopy(original, parent, position, rotation);
  return copy ? BringUpTree(*copy) : nullptr;
}

Component* Engine::Instantiate(const Component& original, Transform* parent) {
  // The copy's components mirror the original's live ones, in order.
  const SceneObject& src = original.sceneObject();
  size_t index = 0;
  bool found = false;
  for (auto& c : src._components) {
    // With components A, a destroyed B still in the list, and C, asking for C gives index 1, its
    // place in the copy.
    if (c->_state == ComponentState::Destroyed) continue;
    if (c.get() == &original) {
      found = true;
      break;
    }
    ++index;
  }
  if (!found) return nullptr;
  SceneObject* copy = PlaceCopy(src, parent, nullptr, nullptr);
  if (!copy) return nullptr;
  // Held as a Ref because the hooks may destroy the component or its whole object; the caller then
  // gets null, not a dangling pointer.
  Ref<Component> wanted = copy->_components[index].get();
  BringUpTree(*copy);
  return wanted.Get();
}

// Only queues the object; it stays active until the queue is processed near the end of Step. The
// flag keeps a second call from queuing it again.
void Engine::Destroy(SceneObject* object) {
  if (!object || object->_destroyQueued || object->_isTemplate) {
    if (object && object->_isTemplate) Log::Error("Destroy: templates cannot be destroyed", object);
    return;
  }
  object->_destroyQueued = true;
  _destroyQueue.push_back(object->Handle());
}

void Engine::Destroy(Component* component) {
  // A component queued twice is destroyed once: the second entry no longer resolves.
  if (component && component->_state < ComponentState::Destroying) _destroyQueue.push_back(component->Handle());
}

void Engine::ProcessDestroyQueue() {
  // Destruction hooks may destroy more; those go in the same pass.
  while (!_destroyQueue.empty()) {
    _destroyScratch.clear();
    _destroyScratch.swap(_destroyQueue);
    // Handles make the order of the queue harmless: if a parent is destroyed first, the entry of
    // its child no longer resolves and is skipped.
    for (ObjectHandle h : _destroyScratch) {
      Object* o = Object::Resolve(h);
      if (!o) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o))
        DestroyNow(*so);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyImmediate(c);
    }
  }
}

void Engine::DestroyImmediate(SceneObject* object) {
  if (object && !object->_isTemplate) DestroyNow(*object);
}

// Marks the whole subtree before the first hook, so Reconcile cannot activate any part of it again
// and a nested DestroyNow on a child returns at once.
void Engine::MarkDestroying(SceneObject& o) {
  o._destroying = true;
  for (auto& ch : o._children) MarkDestroying(*ch);
}

// Destroys a tree at once: deactivation hooks for the whole subtree come first, then destruction
// hooks, then the engine's and modules' references are removed, and only then is the memory freed.
void Engine::DestroyNow(SceneObject& object) {
  // A destroying object never becomes active again, and destroying it again does nothing, so
  // only the destruction of an ancestor from a hook can end this early.
  if (object._destroying) return;
  const ObjectHandle self = object.Handle();
  MarkDestroying(object);
  if (!Deactivate(object) && !Object::Resolve(self)) return;
  if (!RunDestroyHooks(object)) return;
  // Must come before the tree is freed, since the tracking and hook lists hold plain pointers to
  // its components.
  ForgetTree(object);
  std::unique_ptr<SceneObject> owned = DetachObject(object);
  // `owned` frees the tree here; references to it read empty from now on.
}

bool Engine::RunDestroyHooks(SceneObject& o) {
  const ObjectHandle self = o.Handle();
  const bool componentsDone = WalkChanging(o._components, [&](Component& c) {
    if (c._state == ComponentState::Destroyed) return true;
    // OnDestroy is paired with OnCreate: a component that was never created, for instance on an
    // object that was never active, goes without either. The state is set before the hook, so a
    // restarted walk does not call it again.
    const bool created = c._state != ComponentState::Attached;
    SetState(c, ComponentState::Destroyed);
    if (created) c.OnDestroy();
    return Object::Resolve(self) != nullptr;
  });
  if (!componentsDone) return false;
  return WalkChanging(o._children, [&](SceneObject& child) {
    return RunDestroyHooks(child) || Object::Resolve(self) != nullptr;
  });
}

void Engine::ForgetTree(SceneObject& o) {
  for (auto& c : o._components) ForgetComponent(*c);
  // Modules are told while the object still exists and its children are still attached, so they
  // can let go of what they keep for it.
  EachModule([&](Module& m) { m.OnObjectDestroyed(o); });
  for (auto& ch : o._children) ForgetTree(*ch);
}

void Engine::DestroyImmediate(Component* c) {
  // Relies on Destroying and Destroyed being the last states of the enum. A call made from the
  // component's own teardown hooks therefore does nothing.
  if (!c || c->_state >= ComponentState::Destroying) return;
  const ObjectHandle self = c->Handle();
  const bool wasActive = IsActiveState(c->_state);
  const bool created = c->_state != ComponentState::Attached;
  // Leaves the hook lists before OnDeactivate runs, and marks the teardown as begun so the hooks
  // cannot start another one.
  SetState(*c, ComponentState::Destroying);
  if (wasActive) {
    c->OnDeactivate();
    if (!Object::Resolve(self)) return;  // its object went with it
  }
  SetState(*c, ComponentState::Destroyed);
  if (created) {
    c->OnDestroy();
    if (!Object::Resolve(self)) return;
  }
  ForgetComponent(*c);
  // Taken from the component while it is still alive; erasing it below frees it, and `c` is not
  // read after that.
  SceneObject& owner = *c->_owner;
  auto& list = owner._components;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) {
      list.erase(list.begin() + static_cast<long>(i));  // frees the component
      ++owner._componentsVersion;
      break;
    }
}

// Removes what the engine holds for a component: routines, delayed calls, its tracking slot and
// its hook slots. The slot check makes a repeated call harmless and keeps the live count from
// dropping twice.
void Engine::ForgetComponent(Component& c) {
  _routines.StopAll(&c);
  CancelInvokes(c);
  if (c._listIndex < _components.size() && _components[c._listIndex] == &c) {
    _components[c._listIndex] = nullptr;
    c._listIndex = SIZE_MAX;
    --_liveCount;
    _componentsDirty = true;
  }
  LeaveHookLists(c);
}

// Erases the emptied slots and renumbers the rest. It must not run during a phase or a focus or
// pause walk, since those rely on indexes staying put. Lists without changes are skipped.
void Engine::CompactComponents() {
  for (size_t phase = 0; phase < kHookPhaseCount; ++phase) {
    HookList& list = _hookLists[phase];
    if (!list.dirty) continue;
    std::erase_if(list.items, [](const HookList::Entry& e) { return !e.component; });
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i].component->_hookSlots[phase] = static_cast<uint32_t>(i);
    list.dirty = false;
  }
  if (!_componentsDirty) return;
  std::erase(_components, nullptr);
  for (size_t i = 0; i < _components.size(); ++i) _components[i]->_listIndex = i;
  _componentsDirty = false;
}

// ---- scenes ---------------------------------------------------------------------------------

Scene* Engine::CreateScene(const std::string& name) {
  auto s = std::make_unique<Scene>(name);
  s->_loaded = true;
  Scene* raw = s.get();
  _scenes.push_back(std::move(s));
  if (!_activeScene) _activeScene = raw;
  return raw;
}

Scene* Engine::LoadSceneObjects(const std::string& name) {
  auto s = std::make_unique<Scene>(name, "scenes/" + name + ".json");
  // On failure the half-made scene is freed here, before it joins _scenes, so nothing of it can be
  // found.
  if (!_content->ReadScene(name, *s)) return nullptr;
  s->_loaded = true;
  Scene* raw = s.get();
  _scenes.push_back(std::move(s));
  if (!_activeScene) _activeScene = raw;
  // All roots are tracked before any is activated, so order numbers follow the file even when an
  // early hook creates objects.
  for (auto& r : raw->_roots) TrackTree(*r);
  // Every object exists and every reference is resolved before the first hook runs.
  WalkChanging(raw->_roots, [&](SceneObject& root) {
    // Carries on whatever the result, since a root destroyed by its own hooks should not keep the
    // others from starting.
    Reconcile(root);
    return true;
  });
  return raw;
}

Scene* Engine::LoadSceneNow(const std::string& name) { return LoadSceneObjects(name); }

// Unlike LoadSceneNow, which runs the hooks before it returns, this only queues the load for the
// end of a Step.
AsyncOperationPtr Engine::LoadSceneAdditive(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  _sceneRequests.push_back({true, name, op});
  return op;
}

AsyncOperationPtr Engine::UnloadSceneAsync(const std::string& name) {
  Scene* s = GetSceneByName(name);
  if (!s) {
    Log::Error("UnloadSceneAsync: no loaded scene named " + name);
    return nullptr;
  }
  return UnloadSceneAsync(s);
}

AsyncOperationPtr Engine::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->_loaded || scene == _survivors.get()) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  // The request carries a name, and several loaded scenes may share it; this flag marks the one
  // that is meant. The survivors' scene is refused above, so it cannot be unloaded.
  scene->_unloading = true;
  _sceneRequests.push_back({false, scene->_name, op});
  return op;
}

void Engine::ProcessSceneRequests() {
  // Taken out first, so requests made by hooks or completion callbacks wait for the next frame and
  // do not change the list being walked.
  auto requests = std::move(_sceneRequests);
  _sceneRequests.clear();
  for (auto& r : requests) {
    if (r.load) {
      // A failed load still completes its operation, so whoever waits on it continues and must
      // check for the scene itself.
      if (!LoadSceneObjects(r.name)) Log::Error("Scene " + r.name + " could not be loaded");
      // Objects the new scene's hooks queued for destruction are gone before the callbacks run.
      ProcessDestroyQueue();
      r.op->Complete();
      continue;
    }
    Scene* s = nullptr;
    for (auto& sc : _scenes)
      if (sc->_name == r.name && sc->_unloading) s = sc.get();
    // Happens when the same scene was asked to unload twice: the first request removed it, and the
    // second just completes.
    if (!s) {
      r.op->Complete();
      continue;
    }
    while (!s->_roots.empty()) DestroyNow(*s->_roots.back());
    ProcessDestroyQueue();
    s->_loaded = false;
    for (size_t i = 0; i < _scenes.size(); ++i)
      if (_scenes[i].get() == s) {
        _scenes.erase(_scenes.begin() + static_cast<long>(i));
        break;
      }
    // The oldest remaining scene takes over. With none left this is null, and AttachRoot makes a
    // new scene when one is next needed.
    if (_activeScene == s) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    r.op->Complete();
  }
}

int Engine::SceneCount() const { return static_cast<int>(_scenes.size()); }

Scene* Engine::GetSceneAt(int index) const {
  if (index < 0 || index >= SceneCount()) return nullptr;
  return _scenes[static_cast<size_t>(index)].get();
}

// Names need not be unique, as a scene can be loaded twice; the one loaded first is returned.
Scene* Engine::GetSceneByName(const std::string& name) const {
  for (auto& s : _scenes)
    if (s->_name == name) return s.get();
  return nullptr;
}

bool Engine::SetActiveScene(Scene* scene) {
  if (!scene || !scene->_loaded) return false;
  _activeScene = scene;
  return true;
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // The whole tree moves, not just the object given, because only roots belong to a scene
  // directly. The move runs no hooks and leaves the active state as it is.
  SceneObject* root = &object->transform().Root()->sceneObject();
  if (root->_scene == _survivors.get()) return;
  auto owned = DetachObject(*root);
  if (owned) AttachRoot(std::move(owned), _survivors.get());
}

// Roots are walked by index, so `fn` may add roots. It must not create or remove scenes, because
// the outer loop holds iterators into _scenes.
void Engine::ForEachLoadedRoot(const std::function<void(SceneObject&)>& fn) const {
  for (auto& s : _scenes)
    for (size_t i = 0; i < s->_roots.size(); ++i) fn(*s->_roots[i]);
  for (size_t i = 0; i < _survivors->_roots.size(); ++i) fn(*_survivors->_roots[i]);
}

// Visits active objects depth first until `visit` returns true.
static bool VisitActive(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
  // An inactive object ends the search of its whole subtree, since nothing below it can be active
  // in the hierarchy.
  if (!o.ActiveInHierarchy()) return false;
  if (visit(o)) return true;
  for (auto& c : o.Children())
    if (VisitActive(*c, visit)) return true;
  return false;
}

SceneObject* Engine::FindActive(const std::function<bool(SceneObject&)>& match) const {
  SceneObject* found = nullptr;
  ForEachLoadedRoot([&](SceneObject& root) {
    // The first match wins: scenes in load order, then the survivors, with parents before their
    // children. Once something is found, the remaining roots are passed over without a search.
    if (!found) VisitActive(root, [&](SceneObject& o) { return match(o) ? (found = &o, true) : false; });
  });
  return found;
}

SceneObject* Engine::FindObject(const std::string& name) const {
  return FindActive([&](SceneObject& o) { return o.Name() == name; });
}

SceneObject* Engine::FindWithTag(const std::string& tag) const {
  return FindActive([&](SceneObject& o) { return o.Tag() == tag; });
}

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  ForEachLoadedRoot([&](SceneObject& root) {
    VisitActive(root, [&](SceneObject& o) {
      if (o.Tag() == tag) out.push_back(&o);
      // Returning false keeps the walk going, so all matches are collected instead of the first.
      return false;
    });
  });
  return out;
}

}  // namespace engine
