#pragma once
// The bot at the screens between the walks: it looks at the popup or screen on top and, after a
// moment to read it, taps the button that goes on (Go, Next, Retry, Got it, OK, Play, Start; No
// on the question whether to leave), at the middle of the button as it stands on the screen, and
// only when that point really shows the button.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Tessel {
class UIPanel;
}

namespace bot {

class TouchInput;

class ScreenTaps {
 public:
  static constexpr double kReadingTime = 0.4;  // seconds between seeing a screen and tapping

  // True while a screen is up (the walk waits); taps its button when the time has come.
  bool AfterFrame(TouchInput& touch, double now);

 private:
  Tessel::UIPanel* TopPanel();
  bool FindButton(Tessel::UIPanel& panel, engine::Vec2& point) const;

  std::vector<engine::Ref<Tessel::UIPanel>> _panels;
  engine::Ref<Tessel::UIPanel> _seen;
  double _seenAt = 0;
};

}  // namespace bot
