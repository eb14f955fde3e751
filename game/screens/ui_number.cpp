/*
 * Shows an integer that walks to its target one unit at a time. Value stores the old target in
 * _prevValue and starts the UpdateText routine, which shows and punches each number in between.
 * _prevValue catches up with _value only when a count runs to its end or ResetTo sets both.
 */
#include "game/screens/ui_number.hpp"

#include <cstdlib>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/tween/tweens.hpp"

void UI_Number::OnCreate() { _tmp = GetComponent<engine::Text>(); }

void UI_Number::Value(int value) {
  if (value == _value) return;
  // Set to 5 and then to 8 mid-count, the text goes on from 6, whichever number it had reached.
  _prevValue = _value;
  _value = value;
  if (_counting.IsRunning()) StopRoutine(_counting);
  _counting = StartRoutine(UpdateText());
}

void UI_Number::ResetTo(int value) {
  if (_counting.IsRunning()) StopRoutine(_counting);
  _value = _prevValue = value;
  Show(value);
}

void UI_Number::Show(int value) {
  if (_tmp) _tmp->SetText(std::to_string(value));
}

engine::Routine UI_Number::UpdateText() {
  // From 3 to 1, diff is 2 and step is -1, so it shows 2, then 1.
  const int diff = std::abs(_value - _prevValue);
  const int step = _value > _prevValue ? 1 : -1;
  for (int i = 1; i <= diff; ++i) {
    Show(_prevValue + i * step);
    LaunchAnimation();
    co_await engine::WaitSeconds{_changeDelay};
  }
  _prevValue = _value;
}

void UI_Number::LaunchAnimation() {
  // The running tween is completed first, so punches do not pile up on the scale.
  engine::Tweens::Complete(transform(), false);
  engine::Tweens::PunchScale(transform(), {_scale, _scale, _scale}, _changeDelay, 10, 1);
}

void UI_Number::Describe(engine::TypeBuilder<UI_Number>& t) {
  t.Base<engine::Component>();
  t.Field("_changeDelay", &UI_Number::_changeDelay);
  t.Field("_scale", &UI_Number::_scale);
}

PAWTRAIL_REFLECT(UI_Number, "UI_Number") { UI_Number::Describe(t); }
