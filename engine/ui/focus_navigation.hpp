#pragma once
// Keyboard focus among the buttons of the interface, so that every screen can be played without a
// pointer. The canvas runs it each frame after reading the pointer:
//
//   Tab / Shift+Tab     the next / previous button, in reading order (top to bottom, then left to right)
//   arrow keys          the nearest button that way
//   Return / Space      presses the focused button
//
// The first of these keys shows the focus ring (a dark band with a light gap around the
// button's own shape) on the first button; a press with the pointer hides it again. Only buttons
// a tap could press take focus: focusable, interactable, active, and topmost at their middle (a
// popup's blur keeps the HUD beneath it out of reach). A button over play, a HUD's, is made
// unfocusable (Button::focusable), so that while playing none is and these keys stay the game's
// (a game that steers with the arrows or holds something with Space). A focused button that stops being reachable loses the focus and the ring.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Button;
class Graphic;
class InputModule;
class UiModule;
struct UiDrawList;

class FocusNavigation {
 public:
  // The buttons a tap could press now, in reading order.
  static std::vector<Button*> ReachableButtons(UiModule& ui);
  static bool Reachable(UiModule& ui, const Button& button);

  void HandleKeys(UiModule& ui, const InputModule& input);
  Button* Focused() const { return _focused.Get(); }
  bool RingShown() const { return _shown && _focused; }
  void Hide() { _shown = false; }

  // Focus the next (+1) or previous (-1) reachable button; from none, the first (or the last).
  void Step(UiModule& ui, int delta);
  // Focus the nearest reachable button whose middle lies that way from the focused one's.
  void Move(UiModule& ui, Vec2 direction);
  // Clicks the focused button if it can still be reached; false otherwise.
  bool PressFocused(UiModule& ui);

  // Puts the ring's quads into `list` before the focused button's own shape, which the caller
  // has just appended at `firstQuad` for `graphic`.
  void DrawRing(UiDrawList& list, size_t firstQuad, const Graphic& graphic) const;
  // The graphic whose shape the ring surrounds; null while no ring is shown.
  const Graphic* RingGraphic() const;

  static constexpr float kRingWidth = 9;  // pixels of the dark band
  static constexpr float kRingGap = 7;    // pixels of the light gap between it and the button

 private:
  Ref<Button> _focused;
  bool _shown = false;
};

}  // namespace engine
