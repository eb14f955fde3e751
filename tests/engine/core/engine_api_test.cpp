// The game-facing classes offer no plumbing: what only the engine's core may do is reachable
// through detail::CoreAccess alone. Checked when this file compiles.
#include "engine/core/engine.hpp"

namespace {
using engine::Component;
using engine::Engine;
using engine::SceneObject;

// Templates, so that an inaccessible member makes the requirement false instead of an error.
template <class E, class C>
constexpr bool kCanAddComponent = requires(E& e, C& c) { e.OnComponentAdded(c); };
template <class E, class C>
constexpr bool kCanSetEnabledThroughEngine = requires(E& e, C& c) { e.SetComponentEnabled(c, true); };
template <class E, class O>
constexpr bool kCanUpdateActivation = requires(E& e, O& o) { e.UpdateActivation(o); };
template <class E, class O>
constexpr bool kCanDetach = requires(E& e, O& o) { e.DetachObject(o); };
template <class C>
constexpr bool kCanReadState = requires(C& c) { c._state; };
template <class O>
constexpr bool kCanReadChildren = requires(O& o) { o._children; };
template <class E, class O, class C>
constexpr bool kGameCalls = requires(E& e, O& o, C& c) {
  e.Instantiate(o);
  e.Destroy(&o);
  e.DestroyImmediate(&c);
  c.SetEnabled(false);
  c.State();
  o.SetActive(true);
};

static_assert(!kCanAddComponent<Engine, Component>);
static_assert(!kCanSetEnabledThroughEngine<Engine, Component>);
static_assert(!kCanUpdateActivation<Engine, SceneObject>);
static_assert(!kCanDetach<Engine, SceneObject>);
static_assert(!kCanReadState<Component>);
static_assert(!kCanReadChildren<SceneObject>);
static_assert(kGameCalls<Engine, SceneObject, Component>, "what games call stays public");
}  // namespace
