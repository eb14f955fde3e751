/*
 * Plays a controller's state graph for one scene object. Bind fetches the graph and resets the
 * playback state when the controller pointer differs from the one last bound; setters, getters and
 * Advance go through it first, so they work on matching data. Parameter values sit in one float
 * array that the setters write, Holds tests and Fire partly clears. Advance moves time on,
 * completes a fade, then lets at most one transition fire. Sample turns the result into normalised
 * times and a blend weight.
 */
#include "engine/anim/animator.hpp"

#include <cmath>

#include "engine/anim/animator_module.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {

// A lasting empty string, so the name getters can return a reference when there is no state.
const std::string kNone;

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "a float";
    case AnimatorParameterType::Bool: return "a bool";
    case AnimatorParameterType::Trigger: return "a trigger";
  }
  return "?";
}

}  // namespace

void Animator::OnCreate() { Bind(); }

void Animator::OnActivate() {
  if (Engine* e = Engine::Instance()) e->GetOrAddModule<AnimatorModule>()->Add(*this);
}

// Uses GetModule, not GetOrAddModule, so that deactivating, perhaps during shutdown, does not
// create a module just to leave it.
void Animator::OnDeactivate() {
  if (Engine* e = Engine::Instance())
    if (auto* m = e->GetModule<AnimatorModule>()) m->Remove(*this);
}

void Animator::SetController(AnimatorController* c) {
  controller.Reset(c);
  Bind();
}

// Returns whether there is a graph to run. A controller that gave no graph is remembered too, so
// it is not asked again on every call.
bool Animator::Bind() {
  const AnimatorController* c = controller.Get();
  if (_bindTried && c == _bound) return _graph != nullptr;
  _bindTried = true;
  _bound = c;
  _graph = c ? c->GetGraph() : nullptr;
  // Cleared before the graph is checked: after a failed bind _state is -1, which the const getters
  // test before they touch _bound.
  _values.clear();
  _state = _next = -1;
  _time = _nextTime = _transitionTime = _duration = 0;
  if (!_graph) return false;
  // One value per parameter in the controller's order, so an index from parameterIndex fits both
  // arrays. A float defaulting to 2.5 stores 2.5, a bool defaulting to true stores 1, and a
  // trigger starts at 0.
  for (const AnimatorParameter& p : c->parameters)
    _values.push_back(p.type == AnimatorParameterType::Float ? p.defaultFloat
                      : p.type == AnimatorParameterType::Bool && p.defaultBool ? 1.0f
                                                                              : 0.0f);
  _state = _graph->defaultState;
  return true;
}

// Gives the parameter's index, or -1 when there is no graph, no such name or another type. Callers
// must test for -1 before indexing _values. The `use` word only fills in the warning text.
int Animator::Find(const std::string& name, AnimatorParameterType type, const char* use) {
  if (!Bind()) {
    if (_warned.insert("").second)
      Log::Warning("Animator on " + sceneObject().Name() + " has no working controller; " + use + " \"" + name +
                       "\" does nothing",
                   this);
    return -1;
  }
  auto it = _graph->parameterIndex.find(name);
  if (it == _graph->parameterIndex.end()) {
    if (_warned.insert(name).second)
      Log::Warning("Animator on " + sceneObject().Name() + ": the controller " + _bound->Path() +
                       " has no parameter \"" + name + "\"",
                   this);
    return -1;
  }
  AnimatorParameterType actual = _bound->parameters[it->second].type;
  if (actual != type) {
    if (_warned.insert(name).second)
      Log::Warning("Animator on " + sceneObject().Name() + ": the parameter \"" + name + "\" is " + TypeName(actual) +
                       ", not " + TypeName(type),
                   this);
    return -1;
  }
  return it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
  int i = Find(name, AnimatorParameterType::Float, "setting");
  if (i >= 0) _values[i] = value;
}

// Bind runs first so that _bound is current when compared. A failed lookup is cached as -1, which
// spares later calls the search. An id shared by animators with different controllers stays
// correct, but is looked up again at each switch.
void Animator::SetFloat(AnimatorParameterId& parameter, float value) {
  // The same controller has the same parameters; a lookup that failed warned already.
  if (!Bind() || parameter._controller != _bound) {
    parameter._controller = _bound;
    parameter._index = Find(parameter._name, AnimatorParameterType::Float, "setting");
  }
  if (parameter._index >= 0) _values[static_cast<size_t>(parameter._index)] = value;
}

float Animator::GetFloat(const std::string& name) {
  int i = Find(name, AnimatorParameterType::Float, "reading");
  return i >= 0 ? _values[i] : 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  int i = Find(name, AnimatorParameterType::Bool, "setting");
  if (i >= 0) _values[i] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) {
  int i = Find(name, AnimatorParameterType::Bool, "reading");
  return i >= 0 && _values[i] != 0;
}

void Animator::SetTrigger(const std::string& name) {
  int i = Find(name, AnimatorParameterType::Trigger, "setting");
  if (i >= 0) _values[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  int i = Find(name, AnimatorParameterType::Trigger, "resetting");
  if (i >= 0) _values[i] = 0;
}

// Looks at the graph last bound without binding or warning, so it suits a quiet check beforehand.
bool Animator::HasParameter(const std::string& name) const {
  return _graph && _graph->parameterIndex.count(name) > 0;
}

const std::string& Animator::CurrentStateName() const { return _state >= 0 ? _bound->states[_state].name : kNone; }

const std::string& Animator::DestinationStateName() const { return _next >= 0 ? _bound->states[_next].name : kNone; }

// A state 2 seconds long that has played for 2.5 gives 1.25.
float Animator::NormalizedTime() const { return _state >= 0 ? _time / _bound->states[_state].length : 0; }

AnimatorSample Animator::Sample() const {
  AnimatorSample s;
  if (_state < 0) return s;
  // A looping state keeps the fraction, so 2.5 seconds of a 2 second state gives 0.25; one that
  // does not loop stops at 1.
  auto normalised = [this](int state, float time) {
    const AnimatorState& st = _bound->states[state];
    float t = time / st.length;
    return st.loop ? t - std::floor(t) : (t > 1 ? 1.0f : t);
  };
  s.state = &_bound->states[_state];
  s.time = normalised(_state, _time);
  if (_next >= 0) {
    s.next = &_bound->states[_next];
    s.nextTime = normalised(_next, _nextTime);
    s.blend = _duration > 0 ? Clamp01(_transitionTime / _duration) : 1;
  }
  return s;
}

float Animator::Speed(int state) const {
  float speed = _bound->states[state].speed;
  // An index of -1 means no parameter scales this state. Otherwise the two multiply: speed 1.5
  // with a value of 2 plays at 3.
  if (int p = _graph->speedParameter[state]; p >= 0) speed *= _values[p];
  return speed;
}

// The exit time and every condition must pass; with no conditions the exit time decides alone. As
// NormalizedTime does not wrap, an exit time of 0.75 on a looping state keeps passing once
// reached, in later loops too.
bool Animator::Holds(const AnimatorController::Graph::Transition& t) const {
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const float v = _values[c.parameter];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0; break;
      case ConditionMode::IfNot: ok = v == 0; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Fire(const AnimatorController::Graph::Transition& t) {
  // Uses up the triggers this transition tested, so one SetTrigger does not drive a second
  // transition. Other triggers stay set.
  for (const auto& c : t.conditions)
    if (_bound->parameters[c.parameter].type == AnimatorParameterType::Trigger) _values[c.parameter] = 0;
  // Without a duration the state changes at once and _next stays -1, so no fade is seen.
  if (t.duration <= 0) {
    _state = t.to;
    _time = 0;
    return;
  }
  _next = t.to;
  _nextTime = 0;
  _transitionTime = 0;
  _duration = t.duration;
}

void Animator::Advance(float deltaTime) {
  if (!Bind()) return;
  _time += deltaTime * Speed(_state);
  if (_next >= 0) {
    // During a fade both states keep playing at their own speeds, while the fade itself runs on
    // unscaled frame time. With a duration of 0.25 and frames of 0.125, the second frame after
    // firing completes it.
    _nextTime += deltaTime * Speed(_next);
    _transitionTime += deltaTime;
    if (_transitionTime < _duration) return;  // a transition under way is not interrupted
    _state = _next;
    // The new state carries on from the time it reached during the fade; starting from 0 would
    // make the pose jump.
    _time = _nextTime;
    _next = -1;
  }
  // Transitions from any state first, then the current state's own, each in file order.
  for (const int i : _graph->leaving[static_cast<size_t>(_state)]) {
    const auto& t = _graph->transitions[static_cast<size_t>(i)];
    if (!Holds(t)) continue;
    Fire(t);
    return;
  }
}

}  // namespace engine

// Registers the controller reference as the animator's own field; parameter values and playback
// state are left out, as Bind builds them.
PAWTRAIL_REFLECT(engine::Animator, "Animator") {
  t.Base<engine::Component>();
  t.Field("controller", &engine::Animator::controller);
}
