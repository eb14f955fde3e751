/*
 * Shows a text for a while with a routine per call: Show sets the text and starts Show_internal,
 * which enables it, punches the scale, waits and disables it.
 */
#include "game/screens/ui_message.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/tween/tweens.hpp"

PAWTRAIL_REFLECT(UI_Message, "UI_Message") {
  t.Base<engine::Component>();
  t.Field("_text", &UI_Message::_text);
  t.Field("_scale", &UI_Message::_scale);
  t.Field("_time", &UI_Message::_time);
  t.Field("_vibrato", &UI_Message::_vibrato);
  t.Field("_punchTime", &UI_Message::_punchTime);
}

void UI_Message::OnCreate() {
  _tmp = GetComponent<engine::Text>();
  if (!_tmp) {
    engine::Log::Error("UI_Message on " + sceneObject().Name() + " needs a Text on the same object");
    return;
  }
  // Only the Text is disabled, not its object, which still has to run OnFrame and the routines.
  _tmp->SetEnabled(false);
}

void UI_Message::Show(const std::string& text, float time) {
  _text = text;
  if (_tmp) _tmp->SetText(text);
  if (time < 0) time = _time;
  StartRoutine(Show_internal(time));
}

engine::Routine UI_Message::Show_internal(float time) {
  if (_tmp) _tmp->SetEnabled(true);
  engine::Tweens::PunchScale(transform(), {_scale, _scale, _scale}, _punchTime, _vibrato, 1);
  co_await engine::WaitSeconds{time};
  // Two 3-second shows started at 0 and 2 seconds: the first one's routine hides the second text
  // at 3, after one second.
  if (_tmp) _tmp->SetEnabled(false);
}

void UI_Message::OnFrame() {
  if (engine::Input::GetKeyDown(engine::Key::T)) Show(_text, -1);
}
