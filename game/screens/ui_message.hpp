#pragma once
// Short messages in the middle of the screen ("+1 dog", "A dog\n has run away!"): the text pops
// with a punch of its object's scale and hides itself after some seconds. One UI_Message sits on
// a text element of the interface, tagged "UIMessage", where callers find it:
//
//   auto* message = engine::SceneObject::FindWithTag("UIMessage")->GetComponent<UI_Message>();
//   message->Show("+1 dog", -1);   // a negative time: the authored default (_time)
//
// Overlapping messages do not cancel each other: the newest text shows at once, and the first
// show to run out hides it. Key T shows the last message again (a debug aid).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

class UI_Message : public engine::Component {
 public:
  std::string _text;     // the last message
  float _scale = 0.2f;   // punch size
  float _time = 3;       // seconds shown when a caller passes a negative time
  int32_t _vibrato = 1;
  float _punchTime = 1;  // seconds

  void Show(const std::string& text, float time);

  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Routine Show_internal(float time);

  engine::Ref<engine::Text> _tmp;  // on the same object
};
