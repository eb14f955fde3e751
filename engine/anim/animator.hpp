#pragma once
// Runs an animation controller on a scene object: its parameter values, its current state and
// any transition under way on the base layer. Animators advance in phase 5 of the frame, after
// the frame hooks: a parameter set in a frame hook takes effect in the same frame, one set in a
// late-frame hook in the next. A parameter the controller does not have, or one used as the
// wrong type, is a warning (once per name), never a crash; reading one gives 0 or false.
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/component.hpp"

namespace engine {

// What the base layer shows now: a state and, during a transition, the state it fades to.
struct AnimatorSample {
  const AnimatorState* state = nullptr;
  float time = 0;  // normalised: 0 to 1 over the state's length (looping states wrap)
  const AnimatorState* next = nullptr;
  float nextTime = 0;
  float blend = 0;  // weight of `next`, 0 to 1
};

// A parameter named once, for a value set every frame: the animator finds the name when first
// asked and again only when its controller changes, rather than at every call.
class AnimatorParameterId {
 public:
  explicit AnimatorParameterId(std::string name) : _name(std::move(name)) {}

 private:
  friend class Animator;
  std::string _name;
  const AnimatorController* _controller = nullptr;
  int _index = -1;
};

class Animator : public Component {
 public:
  Ref<AnimatorController> controller;

  // Starts the controller afresh: default values, default state.
  void SetController(AnimatorController* c);

  void SetFloat(const std::string& name, float value);
  void SetFloat(AnimatorParameterId& parameter, float value);
  float GetFloat(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);
  // Stays set until a transition that tests it fires.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Empty without a controller.
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
  bool IsInTransition() const { return _next >= 0; }
  // The state the transition under way leads to; empty when there is none.
  const std::string& DestinationStateName() const;
  // Plays of the current state so far (not wrapped).
  float NormalizedTime() const;
  AnimatorSample Sample() const;

  // Called by the animator module once per frame with the game clock's frame time.
  void Advance(float deltaTime);

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  bool Bind();
  int Find(const std::string& name, AnimatorParameterType type, const char* use);
  float Speed(int state) const;
  bool Holds(const AnimatorController::Graph::Transition& t) const;
  void Fire(const AnimatorController::Graph::Transition& t);

  const AnimatorController* _bound = nullptr;
  bool _bindTried = false;
  const AnimatorController::Graph* _graph = nullptr;
  std::vector<float> _values;  // per parameter; bools and triggers as 0 or 1
  int _state = -1;
  float _time = 0;  // seconds played in the current state, scaled by its speed
  int _next = -1;
  float _nextTime = 0;
  float _transitionTime = 0;
  float _duration = 0;
  std::unordered_set<std::string> _warned;
};

}  // namespace engine
