/*
 * Resolves a controller's names to indices once, so that whatever walks the graph needs no string
 * lookups, and registers the controller's types for reflection. Build does the checking and
 * resolving, stopping at the first problem, which it returns with the path of the offending field.
 * OnLoaded reports that problem through the JSON context, while GetGraph builds on demand for a
 * controller that was never loaded and logs it instead. Both set _built, so changes made to the
 * public fields afterwards do not reach the graph.
 */
#include "engine/anim/animator_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {

std::string Index(size_t i) { return "[" + std::to_string(i) + "]"; }

// If takes a Bool or a Trigger, but IfNot takes only a Bool, so a condition cannot wait for a
// trigger to be unset. The remaining modes compare numbers and need a Float.
bool FitsType(ConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case ConditionMode::If: return type != AnimatorParameterType::Float;
    case ConditionMode::IfNot: return type == AnimatorParameterType::Bool;
    default: return type == AnimatorParameterType::Float;
  }
}

}  // namespace

const AnimatorController::Graph* AnimatorController::GetGraph() const {
  if (!_built) {
    // Set before building, so a controller that fails logs its error once and later calls return
    // null without trying again.
    _built = true;
    Graph graph;
    if (auto problem = Build(graph)) {
      std::string where;
      // Index segments attach without a dot: "transitions", "[2]", "conditions", "[0]", "mode"
      // becomes transitions[2].conditions[0].mode.
      for (const auto& p : problem->path) where += (where.empty() || p[0] == '[' ? "" : ".") + p;
      Log::Error("Animator controller " + (Path().empty() ? std::string("(made in code)") : Path()) + ", field " +
                 where + ": " + problem->message);
    } else {
      _graph = std::move(graph);
    }
  }
  return _graph ? &*_graph : nullptr;
}

void AnimatorController::OnLoaded(JsonReadContext& ctx) {
  Graph graph;
  if (auto problem = Build(graph)) {
    JsonReadContext::Scope fields(ctx, "fields");
    // The scopes have to be open together when Fail runs. One declared inside the loop body would
    // close at the end of its own pass.
    std::vector<std::unique_ptr<JsonReadContext::Scope>> scopes;
    for (const auto& p : problem->path) scopes.push_back(std::make_unique<JsonReadContext::Scope>(ctx, p));
    ctx.Fail(problem->message);
  }
  _graph = std::move(graph);
  _built = true;
}

// Appends to the graph, so it must be given an empty one. Parameters come first, then states, then
// the default state and transitions, because each step looks names up in the maps filled before
// it.
std::optional<AnimatorController::Problem> AnimatorController::Build(Graph& g) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string& name = parameters[i].name;
    if (name.empty()) return Problem{{"parameters", Index(i), "name"}, "a parameter needs a name"};
    // emplace leaves an existing key alone and returns false in second, which is how a duplicate
    // name is caught.
    if (!g.parameterIndex.emplace(name, static_cast<int>(i)).second)
      return Problem{{"parameters", Index(i), "name"}, "the parameter \"" + name + "\" is defined twice"};
  }
  // Also keeps the graph's default index of 0 valid when defaultState is left empty.
  if (states.empty()) return Problem{{"states"}, "a controller needs at least one state"};
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    if (s.name.empty()) return Problem{{"states", Index(i), "name"}, "a state needs a name"};
    if (!g.stateIndex.emplace(s.name, static_cast<int>(i)).second)
      return Problem{{"states", Index(i), "name"}, "the state \"" + s.name + "\" is defined twice"};
    // Negated rather than written as length <= 0, so that NaN is refused too.
    if (!(s.length > 0)) return Problem{{"states", Index(i), "length"}, "a state's length must be above 0"};
    int speed = -1;
    if (!s.speedParameter.empty()) {
      auto it = g.parameterIndex.find(s.speedParameter);
      if (it == g.parameterIndex.end() || parameters[it->second].type != AnimatorParameterType::Float)
        return Problem{{"states", Index(i), "speedParameter"}, "no float parameter \"" + s.speedParameter + "\""};
      speed = it->second;
    }
    // Pushed for every state, -1 included, so that the list lines up with the state indices.
    g.speedParameter.push_back(speed);
  }
  if (!defaultState.empty()) {
    auto it = g.stateIndex.find(defaultState);
    if (it == g.stateIndex.end()) return Problem{{"defaultState"}, "no state \"" + defaultState + "\""};
    g.defaultState = it->second;
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    // from stays -1 when the transition names no source state, which the leaving lists below read
    // as any state.
    Graph::Transition out{-1, -1, {}, t.duration, t.hasExitTime, t.exitTime};
    if (!t.from.empty()) {
      auto it = g.stateIndex.find(t.from);
      if (it == g.stateIndex.end()) return Problem{{"transitions", Index(i), "from"}, "no state \"" + t.from + "\""};
      out.from = it->second;
    }
    auto to = g.stateIndex.find(t.to);
    if (to == g.stateIndex.end()) return Problem{{"transitions", Index(i), "to"}, "no state \"" + t.to + "\""};
    out.to = to->second;
    // With neither, nothing would hold the transition back and it could fire at once.
    if (t.conditions.empty() && !t.hasExitTime)
      return Problem{{"transitions", Index(i), "conditions"}, "a transition needs conditions or an exit time"};
    for (size_t c = 0; c < t.conditions.size(); ++c) {
      const AnimatorCondition& cond = t.conditions[c];
      auto it = g.parameterIndex.find(cond.parameter);
      if (it == g.parameterIndex.end())
        return Problem{{"transitions", Index(i), "conditions", Index(c), "parameter"},
                       "no parameter \"" + cond.parameter + "\""};
      if (!FitsType(cond.mode, parameters[it->second].type))
        return Problem{{"transitions", Index(i), "conditions", Index(c), "mode"},
                       "the mode does not fit the type of \"" + cond.parameter + "\""};
      out.conditions.push_back({it->second, cond.mode, cond.threshold});
    }
    g.transitions.push_back(std::move(out));
  }
  g.leaving.resize(states.size());
  // Two passes put the any-state transitions ahead of a state's own. With states Idle 0, Walk 1,
  // Fall 2 and transitions 0: Idle to Walk, 1: any to Fall, 2: any to Idle, the lists become {1,
  // 0}, {1, 2} and {2}. Only the any-state pass skips the destination, so a transition that names
  // the same state as from and to is kept.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < g.transitions.size(); ++i) {
      const Graph::Transition& t = g.transitions[i];
      for (size_t s = 0; s < states.size(); ++s)
        if (pass == 0 ? t.from == -1 && t.to != static_cast<int>(s) : t.from == static_cast<int>(s))
          g.leaving[s].push_back(static_cast<int>(i));
    }
  return std::nullopt;
}

}  // namespace engine

using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorParameter;
using engine::AnimatorState;
using engine::AnimatorTransition;

// The strings here and in the blocks below are the keys that content files use, so renaming one
// breaks existing content even if the member keeps its name.
PAWTRAIL_REFLECT(AnimatorParameter, "AnimatorParameter") {
  t.Field("name", &AnimatorParameter::name);
  t.Field("type", &AnimatorParameter::type);
  t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
  t.Field("defaultBool", &AnimatorParameter::defaultBool);
}

PAWTRAIL_REFLECT(AnimatorCondition, "AnimatorCondition") {
  t.Field("parameter", &AnimatorCondition::parameter);
  t.Field("mode", &AnimatorCondition::mode);
  t.Field("threshold", &AnimatorCondition::threshold);
}

PAWTRAIL_REFLECT(AnimatorState, "AnimatorState") {
  t.Field("name", &AnimatorState::name);
  t.Field("motion", &AnimatorState::motion);
  t.Field("length", &AnimatorState::length);
  t.Field("loop", &AnimatorState::loop);
  t.Field("speed", &AnimatorState::speed);
  t.Field("speedParameter", &AnimatorState::speedParameter);
}

PAWTRAIL_REFLECT(AnimatorTransition, "AnimatorTransition") {
  t.Field("from", &AnimatorTransition::from);
  t.Field("to", &AnimatorTransition::to);
  t.Field("conditions", &AnimatorTransition::conditions);
  t.Field("duration", &AnimatorTransition::duration);
  t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
  t.Field("exitTime", &AnimatorTransition::exitTime);
}

PAWTRAIL_REFLECT(AnimatorController, "AnimatorController") {
  t.Base<engine::Asset>();
  t.Field("parameters", &AnimatorController::parameters);
  t.Field("defaultState", &AnimatorController::defaultState);
  t.Field("states", &AnimatorController::states);
  t.Field("transitions", &AnimatorController::transitions);
}

// The initialiser runs the registrations during static initialisation; the bool exists only to
// give it something to initialise. The numbers must follow the declaration order of the enums in
// the header, so a value inserted there shifts the ones after it here.
[[maybe_unused]] static const bool kAnimatorEnums = [] {
  engine::RegisterEnum<engine::AnimatorParameterType>({{"Float", 0}, {"Bool", 1}, {"Trigger", 2}});
  engine::RegisterEnum<engine::PoseMotion>({{"None", 0}, {"Idle", 1}, {"Walk", 2}, {"Jump", 3}, {"Fall", 4}});
  engine::RegisterEnum<engine::ConditionMode>(
      {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
  return true;
}();
