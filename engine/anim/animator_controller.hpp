#pragma once
// An animation controller: a data asset with named parameters and one layer (the base layer)
// of states joined by transitions. An Animator component runs it. In content:
//
//   {"type": "AnimatorController", "fields": {
//     "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Scare", "type": "Trigger"}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "motion": "Idle"},
//                {"name": "Walk", "motion": "Walk", "length": 0.6, "speedParameter": "Speed"}],
//     "transitions": [{"from": "Idle", "to": "Walk", "duration": 0.15,
//                      "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]}}
//
// A transition with an empty "from" leaves any state (except its own destination). A transition
// fires when all its conditions hold and, with "hasExitTime", once the state has played
// "exitTime" of its length; the triggers it tested are then consumed. A file whose transitions
// or states name something the controller does not have fails to load, naming the field.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/content.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

// The procedural pose a state shows (see ProceduralPose): models are built from primitives, so
// states name a motion rather than a clip.
enum class PoseMotion { None, Idle, Walk, Jump, Fall };

enum class ConditionMode {
  If,        // bool true, trigger set
  IfNot,     // bool false
  Greater,   // float above the threshold
  Less,      // float below the threshold
  Equals,    // float equal to the threshold
  NotEqual,  // float not equal to the threshold
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  PoseMotion motion = PoseMotion::None;
  float length = 1;             // seconds for one play at speed 1
  bool loop = true;
  float speed = 1;
  std::string speedParameter;   // a float that multiplies the speed; empty for none
};

struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.1f;  // seconds of cross-fade; 0 switches at once
  bool hasExitTime = false;
  float exitTime = 1;     // share of the state's length played before it may leave
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  // The controller with names resolved to indices, built on first use. Null (after an error
  // line) when the controller contradicts itself; content files are checked when they load.
  struct Graph {
    struct Condition {
      int parameter;
      ConditionMode mode;
      float threshold;
    };
    struct Transition {
      int from;  // -1: any state
      int to;
      std::vector<Condition> conditions;
      float duration;
      bool hasExitTime;
      float exitTime;
    };
    std::unordered_map<std::string, int> parameterIndex, stateIndex;
    std::vector<int> speedParameter;  // per state, -1 for none
    std::vector<Transition> transitions;
    // Per state, the transitions that may leave it, in the order they are tried: those from any
    // state (but not to this one), then its own, each in file order.
    std::vector<std::vector<int>> leaving;
    int defaultState = 0;
  };
  const Graph* GetGraph() const;

  void OnLoaded(JsonReadContext& ctx) override;

 private:
  struct Problem {
    std::vector<std::string> path;  // field path below "fields"
    std::string message;
  };
  std::optional<Problem> Build(Graph& graph) const;

  mutable std::optional<Graph> _graph;
  mutable bool _built = false;
};

}  // namespace engine
