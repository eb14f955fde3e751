#pragma once
// The engine: scenes, the object lifecycle, and the frame loop. One frame, in this order:
//
//   1. platform events and input         modules: InputModule (keys, pointer, touches, joysticks),
//                                         Renderer (window size), UiModule (pointer to the canvas)
//   2. fixed steps while the accumulator  first-frame hooks still due run before the first step;
//      allows (default 0.02 s)            then per step: OnPhysicsStep hooks, then PhysicsWorld
//                                         (simulation, contact and trigger hooks)
//   3. first-frame hooks of components that have not had theirs
//   4. frame hooks
//   5. routines waiting a frame, seconds or a condition, delayed calls, then modules:
//                                         TweenModule, then AnimatorModule
//   6. late-frame hooks
//   7. rendering                          Renderer: 3D cameras, then screen passes (the canvas)
//   8. end-of-frame routines, then        Renderer: screenshots, then the frame is shown;
//                                         AudioModule: the frame's samples are mixed
//   9. deferred destruction (OnDestroy runs here), then scene loads and unloads
//
// Within a phase, components run in creation order, and modules in the fixed order of
// ModuleSlot below, whenever each joined (most join when content first uses them), so runs
// replay exactly. There is one engine at a time; Engine::Instance() reaches it.
//
// Which update path and which clock a game component uses (the framework's half of this rule is
// in framework/core/base_component.hpp):
//   - Per-frame work goes in the engine's hooks: OnFrame (OnLateFrame for what must follow every
//     OnFrame, such as a camera), reading Time::DeltaTime(). Work on rigid bodies goes in
//     OnPhysicsStep, reading Time::FixedDeltaTime().
//   - Waiting goes through routines (NextFrame, WaitSeconds, EndOfFrame) or Invoke, never
//     through a counter in OnFrame: they run on the same game clock and stop with the component.
//   - Clocks: Time::DeltaTime()/TimeSinceStart() is game time, scaled by Time::TimeScale();
//     routines, Invoke, tweens, animators and physics all run on it. Time::UnscaledDeltaTime()/
//     UnscaledTime() are real seconds of play, for what must go on whatever the scale.
//     WallClock::Now() (engine/platform) is Unix time, for what counts real hours across runs.
//     No clock stops when the game pauses: pausing is a flag of the game that components check.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/active_list.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_registry.hpp"

namespace engine {

class ContentLibrary;
namespace detail {
struct CoreAccess;
}

// A part of the platform (physics, rendering, input, tweens) that takes part in the loop.
class Module {
 public:
  virtual ~Module() = default;
  virtual void OnPollEvents() {}
  virtual void OnSimulate(float /*fixedDeltaTime*/) {}
  virtual void OnAfterFrame(float /*deltaTime*/) {}
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
  // An object is about to be freed (after its OnDestroy hooks).
  virtual void OnObjectDestroyed(SceneObject& /*object*/) {}
  // A press beginning at this screen point (pixels, origin bottom-left) is this module's (a
  // button of the interface), so touch controls of the world must not start on it.
  virtual bool ClaimsPress(Vec2 /*screenPosition*/) { return false; }
};

// The order in which the loop calls modules within every phase. A module class names its place
// with `static constexpr ModuleSlot kSlot`; one without (a game's or a test's) goes in Game, and
// modules of one slot keep the order in which they were added.
enum class ModuleSlot : uint8_t {
  Input,      // InputModule: reads the devices first, so everything after sees this frame's input
  Renderer,   // Renderer: follows the window's size before the canvas lays out for the pointer
  Canvas,     // UiModule
  Physics,    // PhysicsWorld
  Tweens,     // TweenModule
  Animators,  // AnimatorModule: after tweens, so a pose sees this frame's tweened values
  Audio,      // AudioModule: mixes the frame at its end, after every sound the frame started
  Game,
};

// What the last frame cost in wall-clock seconds: simulation is phases 1-6 (input, fixed steps,
// hooks, routines), drawing phases 7-8 (rendering and the end of the frame, the buffer swap
// included).
struct FrameCost {
  double simulationSeconds = 0;
  double drawingSeconds = 0;
};

struct EngineOptions {
  std::string contentDir;      // empty: DefaultContentDir() (PAWTRAIL_CONTENT, installed, built-in)
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
  int32_t randomSeed = 0;
  // False when no frame is shown to anyone (a headless run): work that only changes how things
  // look may then be skipped (see Engine::Presents).
  bool presents = true;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Instance();

  // Runs one whole frame with the given frame time (seconds, before the time scale).
  void Step(float deltaTime);
  const FrameCost& LastFrameCost() const { return _lastFrameCost; }
  // Quit requested by the game or the window.
  void Quit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

  // Whether frames are shown. Components whose work only changes how things look (a pose, a
  // bounce, a head turning) skip it when not; nothing the game's rules read may depend on it, so
  // a run plays the same shown or not.
  bool Presents() const { return _options.presents; }

  TimeState& Timing() { return _time; }
  const TimeState& Timing() const { return _time; }
  Layers& GetLayers() { return _layers; }
  ContentLibrary& Content() { return *_content; }
  RoutineScheduler& Routines() { return _routines; }

  // Modules, called in ModuleSlot order. A module added during a module hook (a component
  // creating its module on first use) joins from the next module call on.
  template <class T>
  T* GetModule() const {
    const size_t id = ModuleTypeId<T>();
    return id < _moduleById.size() ? static_cast<T*>(_moduleById[id]) : nullptr;
  }
  template <class T, class... Args>
  T* AddModule(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = m.get();
    const size_t id = ModuleTypeId<T>();
    if (_moduleById.size() <= id) _moduleById.resize(id + 1);
    _moduleById[id] = raw;
    InsertModule(std::move(m), SlotOf<T>());
    return raw;
  }
  template <class T>
  T* GetOrAddModule() {
    if (T* m = GetModule<T>()) return m;
    return AddModule<T>();
  }
  // The modules in the order the loop calls them.
  size_t ModuleCount() const { return _modules.size(); }
  Module& ModuleAt(size_t index) const { return *_modules[index].module; }
  // Whether some module claims a press beginning there (see Module::ClaimsPress).
  bool IsPressClaimed(Vec2 screenPosition) const;

  // ---- scenes ----
  // A new, empty loaded scene.
  Scene* CreateScene(const std::string& name);
  // Loads content/scenes/<name>.json now: objects are built, references resolved, then hooks run.
  Scene* LoadSceneNow(const std::string& name);
  // Loads at the end of this frame (phase 9); the scene is there from the next frame on.
  AsyncOperationPtr LoadSceneAdditive(const std::string& name);
  // Unloads at the end of this frame: its objects are destroyed with their hooks.
  AsyncOperationPtr UnloadSceneAsync(Scene* scene);
  AsyncOperationPtr UnloadSceneAsync(const std::string& name);
  // Loaded scenes, in load order; the scene of surviving objects is not counted.
  int SceneCount() const;
  Scene* GetSceneAt(int index) const;
  Scene* GetSceneByName(const std::string& name) const;
  Scene* ActiveScene() const { return _activeScene; }
  bool SetActiveScene(Scene* scene);
  // Moves a root object into the scene that outlives every unload.
  void DontDestroyOnLoad(SceneObject* object);
  Scene* SurvivorScene() const { return _survivors.get(); }

  // ---- objects ----
  SceneObject* CreateObject(const std::string& name, Scene* scene = nullptr);
  // Deep copy of a template or a live object, with its components and their field values;
  // references inside the copied tree point to the copies. Hooks of the copies run before it returns.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  // Instantiates the component's object and returns the copy's matching component.
  // Each returns null when the copy's own hooks destroyed it.
  Component* Instantiate(const Component& original, Transform* parent = nullptr);
  // Places a tree built outside the engine (ContentLibrary::ReadObject) under `parent` or at the
  // root of the active scene, and runs its hooks as Instantiate does; null when they destroyed it.
  SceneObject* Adopt(std::unique_ptr<SceneObject> root, Transform* parent = nullptr);
  // Takes effect at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Takes effect now (the hooks run before it returns); for tools and tests.
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);

  // Components of a type in the loaded scenes (surviving objects included), in hierarchy order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachLoadedRoot([&](SceneObject& root) { root.GetComponentsInChildren<T>(out, includeInactive); });
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachLoadedRoot([&](SceneObject& root) {
      if (!found) found = root.GetComponentInChildren<T>(includeInactive);
    });
    return found;
  }
  SceneObject* FindObject(const std::string& name) const;
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  void ForEachLoadedRoot(const std::function<void(SceneObject&)>& fn) const;

  // ---- palette ----
  // Switches the content palette to a named set ("" for the base colours) and recolours what is
  // built: stored templates and every object of the loaded scenes (palette_bindings.hpp). False,
  // and one error line, for a set the palette does not have.
  bool UsePaletteSet(const std::string& set);

  // ---- application ----
  void SetApplicationFocus(bool hasFocus);
  void SetApplicationPaused(bool paused);

  // ---- diagnostics ----
  // Components alive in the loaded scenes (benchmarks and tools).
  size_t LiveComponentCount() const { return _liveCount; }

 private:
  // Plumbing for the core classes (scene objects, components, the content reader) goes through
  // detail::CoreAccess (core_access.hpp), not through this class's public face.
  friend struct detail::CoreAccess;
  void OnComponentAdded(Component& c);
  void UpdateActivation(SceneObject& root);
  void SetComponentEnabled(Component& c, bool enabled);
  void AddInvoke(Component& owner, std::function<void()> fn, float seconds);
  void CancelInvokes(const Component& owner);
  bool HasInvokes(const Component& owner) const;
  void AttachRoot(std::unique_ptr<SceneObject> root, Scene* scene);
  std::unique_ptr<SceneObject> DetachObject(SceneObject& object);

  template <class T>
  static constexpr ModuleSlot SlotOf() {
    if constexpr (requires { T::kSlot; })
      return T::kSlot;
    else
      return ModuleSlot::Game;
  }
  void InsertModule(std::unique_ptr<Module> module, ModuleSlot slot);
  // A small number per module class, so that finding a module (many times a frame: every
  // Input query, every physics call) is an index rather than a hash of the class's name.
  static size_t NewModuleTypeId();
  template <class T>
  static size_t ModuleTypeId() {
    static const size_t id = NewModuleTypeId();
    return id;
  }
  template <class Call>
  void EachModule(Call&& call);
  SceneObject* InstantiateAt(const SceneObject& original, Transform* parent, const Vec3* position,
                             const Quat* rotation);
  SceneObject* PlaceCopy(const SceneObject& original, Transform* parent, const Vec3* position, const Quat* rotation);
  SceneObject* FindActive(const std::function<bool(SceneObject&)>& match) const;
  // The phases that have a list of the components that may implement their hook.
  enum HookPhase : size_t { kPhysicsStepPhase, kFramePhase, kLateFramePhase, kHookPhaseCount };
  void RunPhase(HookPhase phase);
  void RunFirstFrameHooks();
  void RunDelayedCalls();
  void ProcessDestroyQueue();
  void ProcessSceneRequests();
  // The lifecycle (engine.cpp). Each returns false when a hook destroyed or changed what it was
  // working on, so that the caller stops touching it.
  bool BringUp(Component& c);
  bool TakeDown(Component& c);
  bool Reconcile(SceneObject& object);
  bool Activate(SceneObject& object);
  bool Deactivate(SceneObject& object);
  bool RunDestroyHooks(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void MarkDestroying(SceneObject& object);
  // Runs the hooks of a tree that has just joined a scene; null when they destroyed its root.
  SceneObject* BringUpTree(SceneObject& root);
  void TrackTree(SceneObject& root);
  void ForgetTree(SceneObject& root);
  void Track(Component& c);
  // Every change of a component's state goes through here, so that the hook lists hold exactly
  // the running components.
  void SetState(Component& c, ComponentState state);
  void JoinHookLists(Component& c);
  void LeaveHookLists(Component& c);
  void ForgetComponent(Component& c);
  void CompactComponents();
  Scene* LoadSceneObjects(const std::string& name);

  std::vector<std::unique_ptr<ActiveListBase>> _activeLists;  // by kind

  EngineOptions _options;
  TimeState _time;
  Layers _layers;
  RoutineScheduler _routines;
  std::unique_ptr<ContentLibrary> _content;
  struct ModuleEntry {
    std::unique_ptr<Module> module;
    ModuleSlot slot;
  };
  std::vector<ModuleEntry> _modules;
  std::vector<Module*> _moduleById;  // by ModuleTypeId; null where that class has none

  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _survivors;
  Scene* _activeScene = nullptr;

  std::vector<Component*> _components;  // creation order; null where one was removed
  // Per hook phase, the running components that may implement its hook, in creation order (null
  // where one stopped running, was removed or was found to leave the hook out); most components
  // implement none, and many are on inactive objects (closed panels, pooled cars). A component
  // joins at its place in creation order when it starts running, even while the phase walks it.
  struct HookList {
    struct Entry {
      Component* component;
      uint64_t order;
    };
    std::vector<Entry> items;
    bool dirty = false;
    size_t* walking = nullptr;  // the index RunPhase is at, moved on by a join in front of it
  };
  HookList _hookLists[kHookPhaseCount];
  // What each class was found to leave out, so that its components on inactive objects (a
  // closed panel, a pooled car) are not listed for hooks their class does not have.
  std::unordered_map<std::type_index, uint8_t> _leftOutByClass;
  size_t _liveCount = 0;
  uint64_t _nextOrder = 1;
  bool _componentsDirty = false;
  std::vector<Ref<Component>> _startQueue;
  std::vector<Ref<Component>> _startScratch;

  struct DelayedCall {
    ObjectHandle owner;
    double at;
    uint64_t afterFrame;
    std::function<void()> fn;
  };
  std::vector<DelayedCall> _delayed;
  std::vector<DelayedCall> _delayedScratch;
  std::vector<DelayedCall> _delayedKept;

  std::vector<ObjectHandle> _destroyQueue;
  std::vector<ObjectHandle> _destroyScratch;
  struct SceneRequest {
    bool load;
    std::string name;
    AsyncOperationPtr op;
  };
  std::vector<SceneRequest> _sceneRequests;

  double _fixedAccumulator = 0;
  FrameCost _lastFrameCost;
  bool _quitRequested = false;
  Engine* _previous = nullptr;
};

// Shorthands for the current engine.
inline SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr) {
  return Engine::Instance()->Instantiate(original, parent);
}
inline SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent = nullptr) {
  return Engine::Instance()->Instantiate(original, position, rotation, parent);
}
// Instantiates the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
  return static_cast<T*>(Engine::Instance()->Instantiate(static_cast<const Component&>(component), parent));
}
inline void Destroy(SceneObject* o) { Engine::Instance()->Destroy(o); }
inline void Destroy(Component* c) { Engine::Instance()->Destroy(c); }

// Awaitable: waits until a scene load or unload has completed.
inline WaitUntil WaitFor(AsyncOperationPtr op) {
  return WaitUntil{[op]() { return !op || op->IsDone(); }};
}

}  // namespace engine
