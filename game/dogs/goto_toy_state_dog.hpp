#pragma once
// A yard dog chasing a thrown toy (seen by its ToySensor): it runs to the toy at a speed of its
// own, plays with it once close (raising the toy's animation bool, jumping now and then for a toy
// in the air) and gives up after 6 to 15 whole seconds or as soon as the toy is gone. It counts
// itself among the toy's followers meanwhile.
#include <string>

#include "engine/core/object.hpp"
#include "framework/core/fsm_state.hpp"

class Dog;
class Toy;
class ToySensor;

class GotoToyStateDog : public Tessel::Fsm::FSMState {
 public:
  static constexpr float kPlayDistance = 1.5f;
  static constexpr float kJumpHeight = 3;      // a toy this much higher than the dog is in the air
  static constexpr float kJumpChance = 0.2f;   // per frame, for a toy in the air
  static constexpr int kMinChase = 6;          // seconds, whole
  static constexpr int kMaxChase = 15;

  explicit GotoToyStateDog(Dog& dog);

  float ExitTime() const { return _exitTime; }

 protected:
  void OnEnter() override;
  Tessel::Fsm::FsmEvent OnUpdate() override;
  void OnExit() override;

 private:
  void SetAnimationBool(const std::string& name, bool value);

  Dog* _dog;
  engine::Ref<ToySensor> _toySensor;
  float _timer = 0;
  float _exitTime = 0;
  engine::Ref<Toy> _toy;
  std::string _trigger;
};
