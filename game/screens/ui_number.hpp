#pragma once
// An integer text that counts to a new value one step at a time, punching the text's scale at
// each step. A value set mid-count restarts the count from the previous target.
//
//   number->Value(12);     // counts up from the old value, _changeDelay seconds a step
//   number->ResetTo(0);    // shows 0 at once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/text.hpp"

class UI_Number : public engine::Component {
 public:
  int Value() const { return _value; }
  void Value(int value);
  void ResetTo(int value);
  void LaunchAnimation();

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<UI_Number>& t);

 private:
  engine::Routine UpdateText();
  void Show(int value);

  float _changeDelay = 0.02f;
  float _scale = 0.5f;
  engine::Ref<engine::Text> _tmp;
  int32_t _value = 0;
  int32_t _prevValue = 0;
  engine::RoutineHandle _counting{};
};
